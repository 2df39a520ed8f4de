/* A compiled library with one routine of each form. Build it with
 *
 *   cc -shared -fPIC -I path/to/include example_library.c -lm -o example.dll
 *
 * and put it in USERLIB. Named hypotenuse.dlf, polar.dlp or moments.fdl, it provides only that routine. */

#include <math.h>
#include <string.h>

#include "zor_library.h"

ZorNameList DLFNames, DLPNames, FDLNames;
ZorFunction HYPOTENUSE;
ZorProcedure POLAR;
ZorArrayProcedure MOMENTS;

void DLFNames(char* names) { strcpy(names, "HYPOTENUSE"); }
void DLPNames(char* names) { strcpy(names, "POLAR"); }
void FDLNames(char* names) { strcpy(names, "MOMENTS"); }

static int HasTwo(const ZorValue* list) { return list && list->next && !list->next->next; }

/* c=Hypotenuse(a,b) */
long double HYPOTENUSE(char* text, int32_t mode, ZorValue* inputs) {
  if (mode == ZOR_MODE_EXAMPLE) {
    strcpy(text, "c=Hypotenuse(a,b)");
    return 0;
  }
  if (mode == ZOR_MODE_EVALUATE && HasTwo(inputs)) return hypot(inputs->value, inputs->next->value);
  strcpy(text, "Hypotenuse takes two sides.");
  return 0;
}

/* CALL Polar('deg',x,y:r,angle), or without the string for radians */
void POLAR(char* text, int32_t mode, ZorValue* inputs, ZorValue* outputs) {
  if (mode == ZOR_MODE_EXAMPLE) {
    strcpy(text, "CALL Polar('deg',x,y:r,angle)");
    return;
  }
  if (mode != ZOR_MODE_EVALUATE || !HasTwo(inputs) || !HasTwo(outputs)) {
    strcpy(text, "Polar takes x and y and gives the radius and the angle.");
    return;
  }
  const double unit = strcmp(text, "deg") == 0 ? atan(1) / 45 : 1;
  outputs->value = hypot(inputs->value, inputs->next->value);
  outputs->next->value = atan2(inputs->next->value, inputs->value) / unit;
}

/* CALL Moments(x[1..n]:mean,mean_square,...) */
void MOMENTS(char* text, int32_t text_length, int32_t* status, int32_t* input_count, double* inputs,
             int32_t* output_count, double* outputs) {
  (void)text_length;
  if (*status == ZOR_MODE_EXAMPLE) {
    strcpy(text, "CALL Moments(x[1..n]:mean,mean_square)");
    *status = 0;
    return;
  }
  if (*input_count < 2) {
    *status = 3;
    return;
  }
  for (int order = 1; order <= *output_count; ++order) {
    double sum = 0;
    for (int i = 0; i < *input_count; ++i) sum += pow(inputs[i], order);
    outputs[order - 1] = sum / *input_count;
  }
}
