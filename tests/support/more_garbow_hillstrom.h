#pragma once

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/real.h"

// The systems of nonlinear equations of Moré, Garbow and Hillstrom, ACM TOMS 7 (1981) 17, typed as a user
// types them, with their standard starts. Those of variable size have ten unknowns, x[1] to x[n].

namespace zor {

struct TestSystem {
  std::string_view Name;
  std::string Text;
  std::function<double(int)> Start;  // of unknown i, from 1
  int Size;
};

// The eleven that the solver is measured on, in bench/, beside MINPACK.
inline std::vector<TestSystem> MoreGarbowHillstrom() {
  constexpr int n = 10;
  const double h = 1.0 / (n + 1);
  const auto t = [h](int i) { return i * h; };
  const std::string arrays = fmt::format("n={}; h=1/(n+1)\nDUPLICATE i=1,n\nt[i]=i*h\nEND\n", n);
  return {
      {"Rosenbrock", "1-x[1]=0; 10*(x[2]-x[1]^2)=0", [](int i) { return i == 1 ? -1.2 : 1; }, 2},
      {"Powell singular",
       "x[1]+10*x[2]=0; sqrt(5)*(x[3]-x[4])=0; (x[2]-2*x[3])^2=0; sqrt(10)*(x[1]-x[4])^2=0",
       [](int i) {
         return std::array{3, -1, 0, 1}[i - 1];
       },
       4},
      {"Powell badly scaled", "1E4*x[1]*x[2]-1=0; exp(-x[1])+exp(-x[2])-1.0001=0",
       [](int i) { return i == 1 ? 0 : 1; }, 2},
      {"Wood",
       "-200*x[1]*(x[2]-x[1]^2)-(1-x[1])=0; 200*(x[2]-x[1]^2)+20.2*(x[2]-1)+19.8*(x[4]-1)=0\n"
       "-180*x[3]*(x[4]-x[3]^2)-(1-x[3])=0; 180*(x[4]-x[3]^2)+20.2*(x[4]-1)+19.8*(x[2]-1)=0",
       [](int i) { return i % 2 == 1 ? -3 : -1; }, 4},
      {"Brown almost-linear",
       arrays + "DUPLICATE i=1,n-1\nx[i]+SUM(x[j],j=1,n)-(n+1)=0\nEND\nPRODUCT(x[j],j=1,n)-1=0",
       [](int) { return 0.5; }, n},
      {"discrete boundary value",
       arrays + "x[0]=0; x[n+1]=0\nDUPLICATE i=1,n\n2*x[i]-x[i-1]-x[i+1]+h^2*(x[i]+t[i]+1)^3/2=0\nEND",
       [t](int i) { return t(i) * (t(i) - 1); }, n},
      {"discrete integral equation",
       arrays + "DUPLICATE i=1,n\nx[i]+h*((1-t[i])*SUM(t[j]*(x[j]+t[j]+1)^3,j=1,i)"
                "+t[i]*SUM((1-t[j])*(x[j]+t[j]+1)^3,j=i+1,n+1))/2=0\nEND\nx[n+1]=0; t[n+1]=1",
       [t](int i) { return t(i) * (t(i) - 1); }, n},
      {"trigonometric",
       arrays + "$UNITSYSTEM RAD\nDUPLICATE i=1,n\nn-SUM(cos(x[j]),j=1,n)+i*(1-cos(x[i]))-sin(x[i])=0\nEND",
       [](int) { return 1.0 / n; }, n},
      {"variably dimensioned",
       arrays + "s=SUM(j*(x[j]-1),j=1,n)\nDUPLICATE i=1,n\nx[i]-1+i*s*(1+2*s^2)=0\nEND",
       [](int i) { return 1 - double(i) / n; }, n},
      {"Broyden tridiagonal",
       arrays + "x[0]=0; x[n+1]=0\nDUPLICATE i=1,n\n(3-2*x[i])*x[i]-x[i-1]-2*x[i+1]+1=0\nEND",
       [](int) { return -1; }, n},
      {"Broyden banded",
       arrays + "DUPLICATE j=-4,0\nx[j]=0\nEND\nx[n+1]=0\nDUPLICATE i=1,n\n"
                "x[i]*(2+5*x[i]^2)+1-SUM(x[j]*(1+x[j]),j=i-5,i-1)-x[i+1]*(1+x[i+1])=0\nEND",
       [](int) { return -1; }, n},
  };
}

// Kept apart from the eleven: its angle needs a quadrant, which the IF gives.
inline TestSystem HelicalValley() {
  return {"helical valley",
          "$UNITSYSTEM RAD\ntheta=arctan(x[2]/x[1])/(2*pi)+IF(x[1],0,0.5,0.25,0)\n"
          "10*(x[3]-10*theta)=0; 10*(sqrt(x[1]^2+x[2]^2)-1)=0; x[3]=0",
          [](int i) { return i == 1 ? -1 : 0; }, 3};
}

// Whether an equation counts as solved: its residual relative to its scale is below the tolerance, or, for
// one whose scale is zero, its residual is far below it.
inline bool ResidualIsBelowTolerance(Real residual, Real relative, Real tolerance) {
  return std::abs(relative) < tolerance || std::abs(residual) <= tolerance / 1000;
}

}  // namespace zor
