// The Bratu problem on a 100 x 100 grid, 10,000 unknowns, two ways in one run: typed as text, opened and
// solved as a user does, and hand-coded for KINSOL with the KLU sparse solver and an analytic Jacobian.
// The program's time counts from the file on disk to the solution; start-up is left out of both.
//
//   4 u[i,j] - u[i-1,j] - u[i+1,j] - u[i,j-1] - u[i,j+1] = lambda h^2 exp(u[i,j]),  u = 0 on the edge

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <kinsol/kinsol.h>
#include <nvector/nvector_serial.h>
#include <sunlinsol/sunlinsol_klu.h>
#include <sunmatrix/sunmatrix_sparse.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/documents/document.h"
#include "engine/documents/startup.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/language/driver.h"
#include "engine/language/reader/duplicate_copies.h"
#include "engine/platform/files.h"
#include "engine/platform/scoped_value.h"

namespace zor {
namespace {

constexpr int kSide = 100;
constexpr int kUnknowns = kSide * kSide;
constexpr double kLambda = 6;
constexpr double kCentreValue = 0.79693;  // u[50,50]

constexpr char kBratuText[] = R"(DUPLICATE k=1,100
  u[0,k]=0; u[101,k]=0; u[k,0]=0; u[k,101]=0
END
DUPLICATE i=1,100
  DUPLICATE j=1,100
    4*u[i,j]-u[i-1,j]-u[i+1,j]-u[i,j-1]-u[i,j+1]=6/101^2*exp(u[i,j])
  END
END
)";

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

double PeakMegabytes() {
  rusage usage = {};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

// ---- KINSOL ----------------------------------------------------------------------------------------------

int Index(int i, int j) { return (i - 1) * kSide + (j - 1); }
bool Inside(int i, int j) { return i >= 1 && i <= kSide && j >= 1 && j <= kSide; }
constexpr double kFactor = kLambda / ((kSide + 1.0) * (kSide + 1.0));

int BratuResidual(N_Vector u_vector, N_Vector f_vector, void*) {
  const double* u = N_VGetArrayPointer(u_vector);
  double* f = N_VGetArrayPointer(f_vector);
  for (int i = 1; i <= kSide; ++i) {
    for (int j = 1; j <= kSide; ++j) {
      const auto at = [&](int a, int b) { return Inside(a, b) ? u[Index(a, b)] : 0.0; };
      const double centre = u[Index(i, j)];
      f[Index(i, j)] =
          4 * centre - at(i - 1, j) - at(i + 1, j) - at(i, j - 1) - at(i, j + 1) - kFactor * std::exp(centre);
    }
  }
  return 0;
}

int BratuJacobian(N_Vector u_vector, N_Vector, SUNMatrix jacobian, void*, N_Vector, N_Vector) {
  const double* u = N_VGetArrayPointer(u_vector);
  sunindextype* row_starts = SUNSparseMatrix_IndexPointers(jacobian);
  sunindextype* columns = SUNSparseMatrix_IndexValues(jacobian);
  double* values = SUNSparseMatrix_Data(jacobian);
  sunindextype entry = 0;
  for (int i = 1; i <= kSide; ++i) {
    for (int j = 1; j <= kSide; ++j) {
      row_starts[Index(i, j)] = entry;
      // Columns ascending: (i-1,j), (i,j-1), (i,j), (i,j+1), (i+1,j).
      const int neighbours[5][2] = {{i - 1, j}, {i, j - 1}, {i, j}, {i, j + 1}, {i + 1, j}};
      for (const auto& [a, b] : neighbours) {
        if (!Inside(a, b)) continue;
        columns[entry] = Index(a, b);
        values[entry] = a == i && b == j ? 4 - kFactor * std::exp(u[Index(i, j)]) : -1;
        ++entry;
      }
    }
  }
  row_starts[kUnknowns] = entry;
  return 0;
}

struct KinsolRun {
  double Centre = 0;
  long Iterations = 0;
  bool Solved = false;
};

KinsolRun SolveByKinsol() {
  SUNContext context = nullptr;
  SUNContext_Create(nullptr, &context);
  N_Vector u = N_VNew_Serial(kUnknowns, context);
  N_Vector scale = N_VNew_Serial(kUnknowns, context);
  N_VConst(0, u);
  N_VConst(1, scale);
  SUNMatrix jacobian = SUNSparseMatrix(kUnknowns, kUnknowns, 5 * kUnknowns, CSR_MAT, context);
  SUNLinearSolver klu = SUNLinSol_KLU(u, jacobian, context);
  // Minimum degree suits a grid far better than the column ordering that SUNDIALS chooses by default.
  SUNLinSol_KLUSetOrdering(klu, 0);
  void* solver = KINCreate(context);
  KINInit(solver, BratuResidual, u);
  KINSetLinearSolver(solver, klu, jacobian);
  KINSetJacFn(solver, BratuJacobian);
  // A full Newton method, as the program uses: a fresh Jacobian at every iteration.
  KINSetMaxSetupCalls(solver, 1);
  // Its default longest step is scaled by the start, which is 0.
  KINSetMaxNewtonStep(solver, 1e6);
  KINSetFuncNormTol(solver, 1e-10);
  KINSetScaledStepTol(solver, 1e-12);

  KinsolRun run;
  run.Solved = KINSol(solver, u, KIN_NONE, scale, scale) >= 0;
  KINGetNumNonlinSolvIters(solver, &run.Iterations);
  run.Centre = N_VGetArrayPointer(u)[Index(50, 50)];

  KINFree(&solver);
  SUNLinSolFree(klu);
  SUNMatDestroy(jacobian);
  N_VDestroy(u);
  N_VDestroy(scale);
  SUNContext_Free(&context);
  return run;
}

// One run of the yardstick, timed; 0 where it found no solution or the wrong one.
double KinsolSeconds() {
  const Clock::time_point start = Clock::now();
  const KinsolRun run = SolveByKinsol();
  const double seconds = Seconds(Clock::now() - start);
  return run.Solved && std::abs(run.Centre / kCentreValue - 1) <= 1e-4 ? seconds : 0.0;
}

void Kinsol(benchmark::State& bench) {
  KinsolRun run;
  for (auto _ : bench) run = SolveByKinsol();
  if (!run.Solved || std::abs(run.Centre / kCentreValue - 1) > 1e-4) bench.SkipWithError("wrong solution");
  bench.counters["iterations"] = static_cast<double>(run.Iterations);
}

// ---- the program -----------------------------------------------------------------------------------------

// The ratio to the yardstick is taken from the fastest run of each, both measured here. The yardstick runs
// once after each run of the program, outside its timing, so that both see the machine as it was at the
// time and neither gains from the other's caches. With `copies_as_text` every DUPLICATE copy is compiled
// from its text, as before the copies were made from patterns.
void OpenAndSolve(benchmark::State& bench, bool copies_as_text) {
  const ScopedValue as_text(g_copy_duplicates_as_text, copies_as_text);
  // A name of its own: another run of this bench may be writing or removing its file at the same time.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / fmt::format("bratu_bench-{}.TXT", getpid());
  std::ofstream(file, std::ios::binary) << kBratuText;
  double fastest = std::numeric_limits<double>::infinity();
  double yardstick = std::numeric_limits<double>::infinity();
  double peak = 0;
  for (auto _ : bench) {
    bench.PauseTiming();
    InitGlobals(ExecutablePath().parent_path());
    bench.ResumeTiming();

    const Clock::time_point start = Clock::now();
    const bool solved = ReadDocument(file) && SolveEquations();
    fastest = std::min(fastest, Seconds(Clock::now() - start));
    const VariableRec* centre =
        solved ? MainModule().Variables.Find(FindVariable(MainModule(), "u[50,50]")) : nullptr;
    if (!centre || std::abs(centre->Value / kCentreValue - 1) > 1e-4) {
      std::filesystem::remove(file);
      return bench.SkipWithError("wrong solution");
    }

    bench.PauseTiming();
    // The program's peak of memory, before the yardstick has taken any.
    if (peak == 0) peak = PeakMegabytes();
    const double kinsol = KinsolSeconds();
    bench.ResumeTiming();
    if (kinsol == 0) {
      std::filesystem::remove(file);
      return bench.SkipWithError("KINSOL found no solution");
    }
    yardstick = std::min(yardstick, kinsol);
  }
  std::filesystem::remove(file);
  bench.counters["peak_MB"] = peak;
  bench.counters["best_ms"] = fastest * 1e3;
  bench.counters["kinsol_ms"] = yardstick * 1e3;
  bench.counters["times_kinsol"] = fastest / yardstick;
}

// The program first, so that its peak of memory is not the yardstick's.
BENCHMARK_CAPTURE(OpenAndSolve, copies_from_patterns, false)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(OpenAndSolve, copies_from_text, true)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(Kinsol)->Unit(benchmark::kMillisecond)->MinTime(1);

}  // namespace
}  // namespace zor
