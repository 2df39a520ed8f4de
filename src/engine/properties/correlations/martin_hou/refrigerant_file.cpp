#include "engine/properties/correlations/martin_hou/refrigerant_file.h"

#include <algorithm>
#include <cmath>

#include "engine/core/errors.h"
#include "engine/properties/framework/number_lines.h"

namespace zor {
namespace {

constexpr Real kBlendMark = 400;
constexpr int kMaxBlendValues = 11;

// Reads on after a fault, with zeros, and reports the first one at the end.
class RefrigerantFileReader {
 public:
  explicit RefrigerantFileReader(std::string_view text) : lines_(text) {
    do {
      Require(!lines_.AtEnd());
      title_ = lines_.RestOfLine();
    } while (title_.starts_with("//"));
  }

  std::optional<MartinHouRecord> Read(Substance row) {
    MartinHouRecord mh{};
    mh.MHType = static_cast<int>(row);
    mh.MolarWeight = Positive();
    const bool blend = std::abs(Value() - kBlendMark) < 0.001L;
    ReadEach(mh.LiqDens);
    if (blend) mh.Dew = PressureCurve{};
    for (size_t i = 0; i < mh.Psat.size(); ++i) {
      mh.Psat[i] = Value();
      if (blend) (*mh.Dew)[i] = NextNumber();
    }
    ReadEquationOfState(mh);
    const Real count = Value();  // means nothing for a pure fluid
    if (blend) mh.Latent = ReadLatentHeat(count);
    mh.Viscosity = ReadTransport();
    mh.Conductivity = ReadTransport();

    if (faulty_line_ == 0) return mh;
    Fail(Msg::ReadErrorOnLine, title_, faulty_line_);
    return {};
  }

 private:
  void Require(bool condition) {
    if (!condition && faulty_line_ == 0) faulty_line_ = line_;
  }

  Real NextNumber() {
    const std::optional<Real> number = lines_.Number();
    Require(number && std::isfinite(*number));
    return faulty_line_ == 0 ? *number : 0;
  }

  // The first number of the next line. A file that ends early is faulted at its last line.
  Real Value() {
    if (line_ > 1) lines_.RestOfLine();
    if (line_ > 2) Require(!lines_.AtEnd());
    ++line_;
    return NextNumber();
  }

  // For what the equations divide by.
  Real Positive() {
    const Real value = Value();
    Require(value > 0);
    return value;
  }

  template <size_t size>
  void ReadEach(std::array<Real, size>& values) {
    for (Real& value : values) value = Value();
  }

  void ReadEquationOfState(MartinHouRecord& mh) {
    mh.GasConst = Positive();
    mh.CoVolume = Value();
    for (MHTerm& term : mh.Terms) term = {Value(), Value(), Value()};
    for (Real* field : {&mh.ExpK, &mh.ExpAlpha, &mh.ExpCPrime}) *field = Value();
    ReadEach(mh.Cv);
    mh.HConst = Value();
    mh.SConst = Value();
    for (Real* field : {&mh.CritPressure, &mh.CritTemperature, &mh.CritVolume}) *field = Positive();
    if (const Real triple_point = Value(); triple_point > 0) mh.TripleTemperature = triple_point;
  }

  // The values are a form number, of which there is only one, the shift, the coefficients, and spare ones.
  std::optional<LatentHeatFit> ReadLatentHeat(Real count) {
    Require(count >= 0 && count <= kMaxBlendValues && count == std::floor(count));
    std::array<Real, kMaxBlendValues> values = {};
    for (int i = 0; i < count && faulty_line_ == 0; ++i) values[i] = Value();
    LatentHeatFit fit{values[1], {}};
    std::copy_n(values.begin() + 2, fit.C.size(), fit.C.begin());
    if (fit.C == decltype(fit.C){}) return {};
    return fit;
  }

  MHTransportFits ReadTransport() {
    MHTransportFits fits{.Form = Value()};
    for (MHTransportFit* fit : {&fits.Gas, &fits.Liquid}) {
      fit->Tmin = Value();
      fit->Tmax = Value();
      ReadEach(fit->C);
    }
    return fits;
  }

  NumberLines lines_;
  std::string_view title_;
  int line_ = 1;  // counted from the title, without empty ones
  int faulty_line_ = 0;
};

}  // namespace

std::optional<MartinHouRecord> ReadMartinHouFile(std::string_view text, Substance row) {
  return RefrigerantFileReader(text).Read(row);
}

}  // namespace zor
