// The coefficients of the blends, with h = s = 0 for the saturated liquid at -40 F. docs/fluids.md
// says how close the fits come to their reference equations.

#include "engine/properties/correlations/martin_hou/built_in_refrigerants.h"

namespace zor {
namespace {

// R407C leaves the record's Viscosity and Conductivity at their defaults, where a Tmin of -1 means
// no data, so its transport properties rest on this set. The dilute polynomials begin with the
// constant and the dense ones with the first power, so at zero density just the dilute part
// remains. At 300 K that is -1.507 + 0.04894*300 - 9.305e-6*300^2 = 12.34 micropascal seconds, and
// -9.628 + 0.07638*300 = 13.29 mW/m-K. At RhoCrit the reduced density is 1, so density adds the
// plain sum of CondDense, 22.33 mW/m-K.
constexpr BlendTransport kR407CTransport = {
    .RhoCrit = 512.7L,
    .ViscDilute = {-1.507L, 0.04894L, -9.305e-6L},
    .ViscDense = {-0.003038L, 0.0002927L, -9.559e-7L, 1.739e-9L, -1.455e-12L, 4.756e-16L},
    .CondDilute = {-9.628L, 0.07638L},
    .CondDense = {13.92L, 13.04L, -6.62L, 1.992L},
};

// Two blends use this set: kR410A names it, and kR423A receives it by copying kR410A, so a change
// here moves both. RhoCrit is shared as well, which means that R423A's density is also divided by
// 551.9 before it enters CondDense. At half that density the terms are 19.74*0.5 - 2.755*0.25 +
// 7.3*0.125 - 0.3437*0.0625 = 10.07 mW/m-K, to be added to the dilute value. RhoCrit and CondDense
// therefore belong together: a new RhoCrit without refitted coefficients shifts the conductivity
// at every density but zero.
constexpr BlendTransport kR410ATransport = {
    .RhoCrit = 551.9L,
    .ViscDilute = {-2.695L, 0.0585L, -2.129e-5L},
    .ViscDense = {0.009047L, 5.784e-5L, 1.309e-7L, -2.422e-10L, 9.424e-14L, 3.933e-17L},
    .CondDilute = {-8.872L, 0.0741L},
    .CondDense = {19.74L, -2.755L, 7.3L, -0.3437L},
};

// Unlike the other three sets, the dilute viscosity here has a positive constant and a positive
// T^2 term, so it stays above zero at any absolute temperature; at 300 K it is 0.9766 + 11.028 +
// 0.264 = 12.27 micropascal seconds. The dilute conductivity is a straight line that crosses zero
// at 8.624/0.0736 = 117.2 K and is negative below that. BlendTransport has no Tmin or Tmax to say
// where a fit ends, so the set itself carries no such limit.
constexpr BlendTransport kR404ATransport = {
    .RhoCrit = 488.5L,
    .ViscDilute = {0.9766L, 0.03676L, 2.938e-6L},
    .ViscDense = {0.00226L, 0.0001786L, -4.202e-7L, 8.489e-10L, -8.67e-13L, 3.566e-16L},
    .CondDilute = {-8.624L, 0.0736L},
    .CondDense = {15.74L, 6.13L, -3.139L, 1.143L},
};

// The six ViscDense coefficients hold only as a set, because their terms largely cancel at liquid
// densities. At 1050 kg/m^3 they are about 0.6, 246.3, -780.5, 1715.1, -1771.5 and 706.8, which
// add up to just 116.7 micropascal seconds. One percent off the fifth coefficient alone would move
// that sum by almost 18, so refit them together and do not round or replace a single one. At 100
// kg/m^3 the second term leads and the sum is 1.74.
constexpr BlendTransport kR507ATransport = {
    .RhoCrit = 492.5L,
    .ViscDilute = {-2.53L, 0.05626L, -2.323e-5L},
    .ViscDense = {0.0005308L, 0.0002234L, -6.742e-7L, 1.411e-9L, -1.388e-12L, 5.274e-16L},
    .CondDilute = {-8.656L, 0.07383L},
    .CondDense = {13.79L, 7.435L, -4.356L, 1.535L},
};

// Fitted to R12/R152a 73.8/26.2 by mass: Marx, Pruss and Wagner, 1992; Outcalt and McLinden, 1996; mixed with
// the binary parameters of Bell and Lemmon, 2016.
constexpr Refrigerant kR500 = {
    .Coefficients =
        {.MHType = 7,
         .MolarWeight = 99.31L,
         .LiqDens = {31.00198L, 53.609405816L, 1177.3173688L, -1565.935262L, 1087.8395659L, -446.39510777L,
                     -231.51885495L},
         .Psat = {37.015773187L, -3714.2219093L, -11.091625532L, 0.0039172365621L, 0.20953880234L, 691},
         .GasConst = 0.10805L,
         .CoVolume = 0.006034229L,
         .Terms = {{{-5.2692273371L, 0.0030284415436L, -67.860701641L},
                    {0.1442890254L, -8.661831321e-5L, -0.12191713694L},
                    {-0.0027548641677L, 1.7747256855e-6L, 0.12132017704L},
                    {2.0912963465e-5L, -1.1862591558e-8L, -0.0018514452847L},
                    {0, 0, 0}}},
         .ExpK = 5.475L,
         .ExpAlpha = 0,
         .ExpCPrime = 0,
         .Cv = {0.034362610535L, 0.00025959257224L, -8.1003282576e-8L, 4.1535826779e-13L, -128.61262044L},
         .HConst = 45.359890105L,
         .SConst = -0.12556240677L,
         .CritPressure = 646.3L,
         .CritTemperature = 681.59L,
         .CritVolume = 0.032256L,
         .Viscosity = {2.1L,
                       {170, 530, {1419335.27L, 20583.5793L, 61.1427313L, -0.066888663L}},
                       {170, 379, {-6.08255069L, 611.942528L, 0.019987229L, -3.05428874e-5L}}},
         .Conductivity = {2,
                          {},
                          {170, 379, {0.26509327L, -0.00114974764L, 2.43509048e-6L, -2.51996922e-9L}}}},
};

// Fitted to R22/R115 48.8/51.2 by mass: Kamei, Beyerlein and Jacobsen, 1995; Lemmon and Span, 2015; mixed
// with the binary parameters of Bell and Lemmon, 2016.
constexpr Refrigerant kR502 = {
    .Coefficients =
        {.MHType = 8,
         .MolarWeight = 111.64L,
         .LiqDens = {35.00053L, 70.291967418L, -38.803814486L, 118.33241681L, -90.756847412L, 7.011775837L,
                     33.290951409L},
         .Psat = {36.983633282L, -3702.8793163L, -11.000894093L, 0.0038198131718L, 0.28069449174L, 642},
         .GasConst = 0.096125L,
         .CoVolume = 0.00167L,
         .Terms = {{{-2.848588201L, 0.0016589361815L, -30.141694995L},
                    {0.072349870607L, -6.8883599124e-5L, -0.40225555843L},
                    {-0.0048154758099L, 6.2603018571e-6L, 0.0837801209L},
                    {8.1583422193e-5L, -1.0934946068e-7L, -0.0013255082811L},
                    {-271906809.71L, 1064622.8968L, 0}}},
         .ExpK = 4.2L,
         .ExpAlpha = 609,
         .ExpCPrime = 7e-7L,
         .Cv = {0.038462035455L, 0.000250876298L, -1.1321936339e-7L, 3.0155518976e-11L, -133.77141024L},
         .HConst = 31.436643899L,
         .SConst = -0.16530864069L,
         .CritPressure = 591,
         .CritTemperature = 639.56L,
         .CritVolume = 0.028571L,
         .Viscosity = {2.1L,
                       {155, 510, {776100.208L, 31623.2749L, 43.771731L, -0.0586372335L}},
                       {155, 356, {-7.63299391L, 716.23709L, 0.0273937092L, -4.21543937e-5L}}},
         .Conductivity = {2,
                          {155, 510, {0.000986811882L, 2.86511459e-7L, 1.41891648e-7L, -8.98478184e-11L}},
                          {155, 356, {0.241292996L, -0.00102951357L, 2.22690467e-6L, -2.55340895e-9L}}}},
};

// Fitted to Lemmon, 2003 (pseudo-pure equation).
constexpr Refrigerant kR407C = {
    .Coefficients =
        {.MHType = 21,
         .MolarWeight = 86.202L,
         .LiqDens = {32.01024L, -24.999935796L, 3.8630578371L, -275.91939246L, 263.64493827L, 182.70109276L,
                     -61.171988733L},
         .Psat = {-6372.9756952L, 30.433984986L, -0.03676598886L, -4.9907273131L, 2.3188203407e-5L, 0},
         .Dew = PressureCurve{-7422.8341066L, 32.589724515L, -0.038018451407L, -2.9439325201L,
                              2.3784424743e-5L, 0},
         .Latent =
             LatentHeatFit{0, {20.154506554L, -116.04100322L, 862.1030383L, -1140.7104781L, 553.41787857L}},
         .GasConst = 0.1245L,
         .CoVolume = 0.006976L,
         .Terms = {{{-5.087054789L, 0.0025223661979L, -150.58475531L},
                    {-0.0085223851751L, 0.0001216524251L, 9.012945576L},
                    {0.0051754667849L, -8.6801324758e-6L, -0.23918534382L},
                    {-6.604727751e-5L, 1.0146977091e-7L, 0.0019215703158L},
                    {0, 0, 0}}},
         .ExpK = 5.5L,
         .ExpAlpha = 0,
         .ExpCPrime = 0,
         .Cv = {0.051089681325L, 0.00025299499615L, -5.7047585381e-8L, 1.8785689624e-11L, -166.22052527L},
         .HConst = 53.010425067L,
         .SConst = -0.19308249908L,
         .CritPressure = 667,
         .CritTemperature = 647.9L,
         .CritVolume = 0.03124L},
    .RangeTmax = 684.67L,
    .RangePmin = 2,
    .Sigma = SurfaceTensionFit{220, 6479.0L / 18, 0.063375424L, 1.2533592L},
    .Blend = kR407CTransport,
};

// Published coefficients.
constexpr Refrigerant kR410A = {
    .Coefficients = {.MHType = 22,
                     .MolarWeight = 72.584L,
                     .LiqDens = {30.5148L, 60.5637L, -5.39377L, 55.5360815L, -21.88425L, 0, 0},
                     .Psat = {-5978.9L, 24.06932L, -0.021192L, -0.55841L, 1.3718e-5L, 0},
                     .Dew = PressureCurve{-5994, 24.04507L, -0.021084L, -0.44382L, 1.3668e-5L, 0},
                     .Latent = LatentHeatFit{0, {13.62976L, 24.59377L, 285.5464L, -157.4557L, 0}},
                     .GasConst = 0.147852L,
                     .CoVolume = 0.006976251L,
                     .Terms = {{{-6.407692L, 0.003403745L, -234.2218L},
                                {0.1419729L, -4.844597e-6L, 9.135529L},
                                {-0.004134026L, 0, 0},
                                {-9.54651e-5L, 1.173112e-7L, 0.02453712L},
                                {0, 0, 0}}},
                     .ExpK = 5.75L,
                     .ExpAlpha = 0,
                     .ExpCPrime = 0,
                     .Cv = {0.036582L, 0.0002808787L, -7.26473e-8L, 2.661267e-12L, 0},
                     .HConst = 67.708474L,
                     .SConst = -0.078478L,
                     .CritPressure = 714.5L,
                     .CritTemperature = 621.5L,
                     .CritVolume = 0.03276L},
    .RangeTmin = 359.67L,
    .RangeTmax = 684.67L,
    .RangePmin = 2,
    .RangePmax = 600,
    .Sigma = SurfaceTensionFit{200, 345, 0.066245056L, 1.2483712L},
    .Blend = kR410ATransport,
};

// Fitted to Lemmon, 2003 (pseudo-pure equation).
constexpr Refrigerant kR404A = {
    .Coefficients =
        {.MHType = 23,
         .MolarWeight = 97.6L,
         .LiqDens = {30.4971L, 34.79962433L, -184.31455954L, 283.11688064L, -236.23075436L, 113.6406508L,
                     85.577081432L},
         .Psat = {-6195.2583808L, 25.701249619L, -0.025373805432L, -1.0679842904L, 1.6378296724e-5L, 0},
         .Dew = PressureCurve{-6640.6996512L, 29.169005677L, -0.032920364738L, -1.8979319192L,
                              2.1388736434e-5L, 0},
         .Latent =
             LatentHeatFit{0, {17.148747413L, -86.990040373L, 667.3562901L, -863.90801566L, 413.37040414L}},
         .GasConst = 0.10999L,
         .CoVolume = 0.00479077L,
         .Terms = {{{-4.8686601791L, 0.0029700694629L, -103.61670049L},
                    {0.052792737348L, 2.8651130774e-5L, 3.958158659L},
                    {0.0017266970643L, -4.1749139409e-6L, -0.050252908082L},
                    {-3.2856753107e-5L, 5.9706072161e-8L, 0.00023218969532L},
                    {0, 0, 0}}},
         .ExpK = 5.475L,
         .ExpAlpha = 0,
         .ExpCPrime = 0,
         .Cv = {0.027675944097L, 0.00035663058563L, -1.2263519139e-7L, 1.5042528942e-11L, -96.367140717L},
         .HConst = 37.331324769L,
         .SConst = -0.12037577693L,
         .CritPressure = 541.888L,
         .CritTemperature = 621.54L,
         .CritVolume = 0.03279L},
    .Sigma = SurfaceTensionFit{200, 345, 0.048704521L, 1.252844L},
    .Blend = kR404ATransport,
};

// Fitted to Lemmon, 2003 (pseudo-pure equation).
constexpr Refrigerant kR507A = {
    .Coefficients = {.MHType = 24,
                     .MolarWeight = 98.86L,
                     .LiqDens = {30.74085L, 20.251249527L, -265.98981037L, 331.07467363L, -253.66828568L,
                                 179.06949181L, 86.564383067L},
                     .Psat = {-6249.9128598L, 26.041716203L, -0.026046377077L, -1.0185742116L,
                              1.6862276078e-5L, 0},
                     .GasConst = 0.10859L,
                     .CoVolume = 0.006976L,
                     .Terms = {{{-4.6363214753L, 0.0025639874493L, -100.20318301L},
                                {0.083697513898L, -9.7284428591e-6L, 3.384596218L},
                                {-0.00095729788025L, -5.4049570778e-7L, 0.01500399886L},
                                {9.1072143565e-6L, 1.8758493575e-9L, -0.00087835432736L},
                                {0, 0, 0}}},
                     .ExpK = 5.475L,
                     .ExpAlpha = 0,
                     .ExpCPrime = 0,
                     .Cv = {0.030063316072L, 0.00034490282765L, -1.0911952294e-7L, 8.8656751021e-12L,
                            -102.99808748L},
                     .HConst = 35.669166603L,
                     .SConst = -0.13290562037L,
                     .CritPressure = 538.8L,
                     .CritTemperature = 619,
                     .CritVolume = 0.03253L},
    .RangeTmin = 369.67L,
    .RangeTmax = 684.67L,
    .RangePmin = 2,
    .RangePmax = 700,
    .Sigma = SurfaceTensionFit{220, 6190.0L / 18, 0.048523774L, 1.251764L},
    .Blend = kR507ATransport,
};

// Fitted to R23/R116 46/54 by mass: Penoncello, Lemmon, Jacobsen and Shan, 2003; Lemmon and Span, 2006; mixed
// with the binary parameters of Bell and Lemmon, 2016.
constexpr Refrigerant kR508B = {
    .Coefficients =
        {.MHType = 25,
         .MolarWeight = 95.39L,
         .LiqDens = {36.10108L, 26.563427499L, 973.0814848L, -1455.153108L, 1065.4442507L, -280.17429682L,
                     -240.75850115L},
         .Psat = {-4867.4268796L, 25.563860621L, -0.031857492647L, -2.1560117986L, 2.5e-5L, 0},
         .Latent =
             LatentHeatFit{0, {13.810632722L, -140.32464921L, 867.66754953L, -1205.0932328L, 593.83329626L}},
         .GasConst = 0.1125L,
         .CoVolume = 0.006902818L,
         .Terms = {{{-3.489323639L, 0.0023786197091L, -106.70061326L},
                    {0.064558457889L, -2.6976041178e-5L, 2.3404141883L},
                    {-0.00065763240705L, -8.5088565943e-8L, 0.031741736304L},
                    {3.140544182e-6L, 2.4471980437e-9L, -0.00069553424868L},
                    {0, 0, 0}}},
         .ExpK = 6.25L,
         .ExpAlpha = 0,
         .ExpCPrime = 0,
         .Cv = {0.05819686884L, 0.00014351195774L, 1.3384964402e-7L, -1.0195781094e-10L, -109.4541908L},
         .HConst = 13.129375025L,
         .SConst = -0.25768314344L,
         .CritPressure = 569.4L,
         .CritTemperature = 516.86L,
         .CritVolume = 0.0277L,
         .Viscosity = {3,
                       {165, 440, {13220068.6L, 47624.8536L, -18.4877155L, -0.0190526179L}},
                       {165, 288, {75.854813L, -2.22621237L, -0.0147536483L, -0.000260615834L}}},
         .Conductivity = {3,
                          {165, 440, {0.0121789919L, 6.77589431e-5L, -2.60714261e-9L, -8.79420209e-11L}},
                          {165, 288, {0.0536443151L, -0.00058256865L, -1.66236522e-6L, -1.53699302e-8L}}}},
    .RangeTmin = 339.67L,
    .RangeTmax = 609.67L,
    .RangePmin = 2,
    .RangePmax = 800,
    .Sigma = SurfaceTensionFit{150, 287.1444L, 0.04927L, 1.235L},
};

// Fitted to R134a/R227ea 52.5/47.5 by mass: Tillner-Roth and Baehr, 1994; Lemmon and Span, 2015; mixed with
// the binary parameters of Bell and Lemmon, 2016. Its range, surface tension and transport properties are
// R410A's.
constexpr Refrigerant kR423A = [] {
  // The copy is how R423A gets what it shares with R410A: the four range bounds, Sigma and Blend.
  // It is a copy by value, so the changes below leave kR410A as it is, but a later edit of those
  // fields in kR410A reaches this blend too. For R423A to have a value of its own, set the field
  // on blend before the return. kR410A has to stay constexpr and be defined above this point,
  // since the lambda is evaluated at compile time. The copied surface tension fit keeps its Tmax
  // of 345 K, while this blend's critical temperature is 670.8/1.8 = 372.7 K.
  Refrigerant blend = kR410A;
  // This assigns a whole new record and does not merge, so no coefficient of R410A survives.
  // Fields left out take their defaults: TripleTemperature is empty and both transport fits say no
  // data, which is harmless to the result because Blend takes their place. The designators must
  // keep the order of the struct's declaration. With MHType 26, Psat and Dew use the ln P form, in
  // which the sixth coefficient has no part. At 500 R, ln P is 3.821 at the bubble point and 3.794
  // at the dew point, or 45.7 and 44.4 psia; bubble pressure must not fall below dew pressure.
  blend.Coefficients = {
      .MHType = 26,
      .MolarWeight = 125.96L,
      .LiqDens = {33.11258L, 105.44705489L, 150.2202374L, -10.960172214L, -38.131954745L, -134.99363694L,
                  30.339592602L},
      .Psat = {-7204.591139L, 27.710481023L, -0.026384900988L, -1.268412162L, 1.5502220499e-5L, 0},
      .Dew =
          PressureCurve{-7327.5956732L, 28.012826864L, -0.026768213129L, -1.0080243974L, 1.580019348e-5L, 0},
      .Latent = LatentHeatFit{0, {12.201312497L, -35.814137783L, 434.0434873L, -531.83331458L, 246.1856629L}},
      .GasConst = 0.0852L,
      .CoVolume = 0.00652L,
      .Terms = {{{-2.5540916412L, 0.00093407018186L, -40.783862147L},
                 {0.007204387624L, 4.0370629259e-5L, 1.5630950532L},
                 {0.00058354709282L, -1.525980958e-6L, -0.015032569817L},
                 {-6.9845478645e-6L, 1.4722729699e-8L, 1.2813442013e-5L},
                 {0, 0, 0}}},
      .ExpK = 4.1384L,
      .ExpAlpha = 0,
      .ExpCPrime = 0,
      .Cv = {0.01347878649L, 0.00043076127599L, -2.7462267055e-7L, 9.5253175028e-11L, -100.10181947L},
      .HConst = 35.391073725L,
      .SConst = -0.077763959678L,
      .CritPressure = 520.2L,
      .CritTemperature = 670.8L,
      .CritVolume = 0.0302L};
  // The result pairs R423A's own coefficients with R410A's outer fields. Its plots thus run from
  // 359.67 to 684.67 R, which is -100 to 225 F, and start at 2 psia, and the warning comes above
  // 600 psia, although the blend's critical pressure is 520.2. The parentheses after the lambda
  // call it at once, so kR423A is a plain Refrigerant like the others, and its address can go into
  // the table below.
  return blend;
}();

// The rows hold pointers to the constants above, not copies. Those constants have static storage,
// so their addresses are known at compile time and stay valid for the whole run. A new blend needs
// a row here as well as its constant, or RefrigerantBlends() will not hand it out. The compiler
// cannot notice a key paired with the wrong record, since the pointers all have the same type, nor
// a substance entered twice, so check both by eye. The array takes its length from the rows.
constexpr BuiltInRefrigerant kRows[] = {
    {Substance::R500, &kR500},   {Substance::R502, &kR502},   {Substance::R407C, &kR407C},
    {Substance::R410A, &kR410A}, {Substance::R404A, &kR404A}, {Substance::R507A, &kR507A},
    {Substance::R508B, &kR508B}, {Substance::R423A, &kR423A},
};

}  // namespace

// Returns a view of kRows that owns nothing and copies nothing. The caller may keep it for as long
// as the program runs, and cannot change the rows through it. Its length comes from the array, so
// a row added there needs no change here. As the table is a compile-time constant, the call also
// works while other static objects are still being initialized. The constants themselves have
// internal linkage, so other source files reach them through this function.
std::span<const BuiltInRefrigerant> RefrigerantBlends() { return kRows; }

}  // namespace zor
