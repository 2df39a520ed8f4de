#include "engine/core/stored_settings.h"

#include <algorithm>
#include <cmath>

namespace zor {
namespace {

constexpr size_t kUnitsCapacity = 30;

template <class Stream, class Array>
void Int16s(Stream& stream, Array& values) {
  for (auto& value : values) stream.Int16(value);
}

template <class Stream>
void FormatLayout(Stream& stream, Stored<Stream, NumberFormatRec>& format) {
  stream.Byte(format.Style);
  stream.Int16(format.Digits);
}

template <class Stream>
void UnitSystemLayout(Stream& stream, Stored<Stream, UnitSystemRec>& units) {
  stream.Byte(units.EnglishUnits);
  stream.Byte(units.MolarBasis);
  stream.Byte(units.TempScale);
  stream.Byte(units.PressureUnit);
  stream.Byte(units.AngleUnit);
  stream.Byte(units.EnergyUnit);
  stream.Extended(units.AngleFactor);
  stream.Reserved(16);
}

template <class Stream>
void StopCriteriaLayout(Stream& stream, Stored<Stream, StopCriteriaRec>& criteria) {
  stream.Extended(criteria.RelResidualTol);
  stream.Extended(criteria.ChangeInVarsTol);
  stream.Int16(criteria.MaxIterations);
  stream.Int16(criteria.ConditionLimitStored);
  stream.Int32(criteria.TimeLimitSeconds);
}

// Bytes 0 to 32.
template <class Stream>
void GeneralOptionsLayout(Stream& stream, Stored<Stream, OptionsRec>& options) {
  stream.Reserved(1, 1);
  stream.Byte(options.BlueEquationText);
  stream.Byte(options.FunctionNameCase);
  stream.Byte(options.UniformCase);
  stream.Reserved(1, 2);
  stream.Byte(options.AllowEqualInAssignments);
  stream.Byte(options.KeywordCase);
  stream.Byte(options.HideSolutionAfterChange);
  stream.Int16(options.PrintFont);
  stream.Int16(options.PrintSize);
  stream.Int16(options.PrintSpacing);
  stream.Byte(options.UseArrayWindow);
  stream.Byte(options.ShowLocalVariables);
  stream.Byte(options.TableSumRow);
  stream.Byte(options.ShowGreekSymbols);
  stream.Reserved(1);
  stream.Byte(options.ShowWarnings);
  stream.Byte(options.WordWrap);
  stream.Byte(options.ShowLineBreaks);
  stream.Byte(options.IndentLongLines);
  stream.Byte(options.SetUnitsAutomatically);
  stream.Byte(options.ThousandsSeparator);
  stream.Int16(options.ScreenFont);
  stream.Int16(options.ScreenSize);
  stream.Byte(options.TabStopUnits);
  stream.Byte(options.PlotSizeUnits);
  stream.Int16(options.RecentFileCount);
}

// Bytes 33 to 83.
template <class Stream>
void PlotOptionsLayout(Stream& stream, Stored<Stream, OptionsRec>& options) {
  stream.Int16(options.PlotWidth);
  stream.Int16(options.PlotHeight);
  stream.Int16(options.PlotMarginLeft);
  stream.Int16(options.PlotMarginTop);
  Int16s(stream, options.PlotTextColour);
  Int16s(stream, options.PlotTextStyle);
  Int16s(stream, options.PlotTextFont);
  Int16s(stream, options.PlotTextSize);
  stream.Int16(options.PlotFrameOption);
  stream.Byte(options.PlotBorderThick);
  stream.Int16(options.PlotGrid);
  stream.Int16(options.PlotGridColourIndex);
  stream.Int16(options.PlotMajorTicks);
  stream.Int16(options.PlotMinorTicks);
}

template <class Stream>
void StepLimitsLayout(Stream& stream, Stored<Stream, IntegralSettingsRec>& integral) {
  stream.Extended(integral.MinStepFraction);
  stream.Extended(integral.MaxStepFraction);
  stream.Extended(integral.ReduceThreshold);
  stream.Extended(integral.IncreaseThreshold);
}

template <class Stream>
void OptionsLayout(Stream& stream, Stored<Stream, OptionsRec>& options) {
  GeneralOptionsLayout(stream, options);
  PlotOptionsLayout(stream, options);
  StepLimitsLayout(stream, options.KeptIntegral);
  Int16s(stream, options.CommentColour);
  Int16s(stream, options.CommentStyle);
  Int16s(stream, options.PrintComments);
  Int16s(stream, options.TableColour);
  Int16s(stream, options.TableStyle);
  stream.Byte(options.PrintInColour);
  stream.Byte(options.HideToolbar);
  stream.Byte(options.ComplexMode);
  stream.Byte(options.ImaginaryJ);
  stream.Reserved(1);
  stream.Byte(options.CopyPlotInColour);
  stream.Byte(options.ClipboardPictureKind);
  stream.Reserved(1);
  stream.Byte(options.CheckUnitsAutomatically);
  stream.Byte(options.NoEnhancedConvergence);
  stream.Int16(options.PrintEnteredTableHilite);
  stream.Int16(options.PrintCalcTableHilite);
  stream.Int16(options.ClipboardResolution);
  stream.Int16(options.KeptIntegral.VaryInterval);
  stream.Int16(options.AutosaveMinutes);
  stream.Reserved(2);
  stream.Int16(options.ConditionNumberLimit);
  stream.Int16(options.KeyVarColour);
  stream.Int16(options.KeyVarStyle);
  stream.Reserved(2);
  stream.Extended(options.KeptIntegral.StepFraction);
  for (size_t i = 0; i < kStoredTabStops; ++i) stream.Int32(options.TabStops[i]);
  stream.Int16(options.ErrorSound);
  stream.Int16(options.WarningSound);
  stream.Int16(options.InfoSound);
  stream.Int16(options.CompletedSound);
  stream.Int16(options.UnexpectedSound);
  stream.Reserved(4 * kExtendedSize);
}

template <class Stream>
void DefaultVarInfoLayout(Stream& stream, Stored<Stream, DefaultVarInfoRec>& info) {
  stream.Extended(info.Guess);
  stream.Extended(info.Lower);
  stream.Extended(info.Upper);
  Transfer(stream, info.Format);
  stream.ShortString(info.Units, kUnitsCapacity);
}

template <class Stream>
void IntegralLayout(Stream& stream, Stored<Stream, IntegralSettingsRec>& integral) {
  stream.Int32(integral.VaryInterval);
  StepLimitsLayout(stream, integral);
  stream.Extended(integral.StepFraction);
  stream.Byte(integral.Richardson);
  stream.Reserved(1);
}

bool IsPositive(Real x) { return x > 0 && std::isfinite(x); }

// A step of zero would never reach the end of its range.
void RepairSteps(IntegralSettingsRec& integral) {
  const IntegralSettingsRec factory;
  if (!IsPositive(integral.MinStepFraction)) integral.MinStepFraction = factory.MinStepFraction;
  if (!IsPositive(integral.MaxStepFraction)) integral.MaxStepFraction = factory.MaxStepFraction;
  if (!IsPositive(std::abs(integral.StepFraction))) integral.StepFraction = factory.StepFraction;
}

}  // namespace

void Transfer(ByteReader& reader, NumberFormatRec& format) {
  FormatLayout(reader, format);
  if (format.Style > NumberStyle::Time) format.Style = NumberStyle::Auto;
}

void Transfer(ByteReader& reader, UnitSystemRec& units) {
  UnitSystemLayout(reader, units);
  if (units.TempScale != TemperatureScale::Relative) units.TempScale = TemperatureScale::Absolute;
  // English units keep a metric code (read as psia) so that a later switch to SI finds it again.
  if (units.PressureUnit > PressureUnits::MPa) units.PressureUnit = {};
  if (!units.UsesDegrees()) units.AngleUnit = AngleUnits::Radians;
  if (units.EnergyUnit != EnergyUnits::J) units.EnergyUnit = EnergyUnits::KJ;
  if (!IsPositive(units.AngleFactor)) units.AngleFactor = units.UsesDegrees() ? kRadiansPerDegree : 1;
}

void Transfer(ByteReader& reader, StopCriteriaRec& criteria) {
  StopCriteriaLayout(reader, criteria);
  const StopCriteriaRec factory;
  if (!std::isfinite(criteria.RelResidualTol)) criteria.RelResidualTol = factory.RelResidualTol;
  if (!std::isfinite(criteria.ChangeInVarsTol)) criteria.ChangeInVarsTol = factory.ChangeInVarsTol;
}

void Transfer(ByteReader& reader, OptionsRec& options) {
  options.TabStops = {};
  OptionsLayout(reader, options);
  RepairSteps(options.KeptIntegral);
  if (options.TabStopUnits > LengthUnits::Inches) options.TabStopUnits = LengthUnits::NotChosen;
  if (options.PlotSizeUnits > LengthUnits::Inches) options.PlotSizeUnits = LengthUnits::NotChosen;
  options.ClipboardPictureKind = std::min(options.ClipboardPictureKind, PictureKind::Both);
  options.RecentFileCount = std::clamp(options.RecentFileCount, 0, kMaxRecentFiles);
}

void Transfer(ByteReader& reader, DefaultVarInfoRec& info) {
  DefaultVarInfoLayout(reader, info);
  if (std::isnan(info.Guess) || std::isnan(info.Lower) || std::isnan(info.Upper)) info = {};
}

void Transfer(ByteReader& reader, DefaultVarInfoTable& table) {
  for (DefaultVarInfoRec& info : table) Transfer(reader, info);
}

void Transfer(ByteReader& reader, IntegralSettingsRec& integral) {
  IntegralLayout(reader, integral);
  RepairSteps(integral);
}

void Transfer(ByteWriter& writer, const NumberFormatRec& format) { FormatLayout(writer, format); }
void Transfer(ByteWriter& writer, const UnitSystemRec& units) { UnitSystemLayout(writer, units); }
void Transfer(ByteWriter& writer, const StopCriteriaRec& criteria) { StopCriteriaLayout(writer, criteria); }
void Transfer(ByteWriter& writer, const OptionsRec& options) { OptionsLayout(writer, options); }
void Transfer(ByteWriter& writer, const DefaultVarInfoRec& info) { DefaultVarInfoLayout(writer, info); }
void Transfer(ByteWriter& writer, const IntegralSettingsRec& integral) { IntegralLayout(writer, integral); }

void Transfer(ByteWriter& writer, const DefaultVarInfoTable& table) {
  for (const DefaultVarInfoRec& info : table) Transfer(writer, info);
}

}  // namespace zor
