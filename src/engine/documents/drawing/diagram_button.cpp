/*
 * Turns a diagram button into the common stored record and back. One table row for a button's
 * action or kind says which borrowed fields of the record it uses and from which format version
 * they count, so both directions follow the same row. StoredFormOf finds the row by action,
 * ButtonFrom by record kind, and each then hands the caption, picture and target, or the media
 * settings, to a matching store and read pair. Version limits are compared with the file's version
 * on reading; writing just asks whether a limit is kNever.
 */
#include <algorithm>

#include "engine/documents/drawing/diagram_item.h"

namespace zor {
namespace {

// StoredItem::FormatEntries of a button, when it is not the number of an icon.
constexpr int kPictureGlyph = -1;
// A negative number cannot be mistaken for an icon's, which is how ReadFace tells the two uses of
// the field apart.
constexpr int kTransparentGlyph = -3;

constexpr FormatVersion kAlways = 0;
// Lies above real version numbers, so "version >= kNever" fails on reading; the writer compares
// with it directly to leave a field out.
constexpr FormatVersion kNever = INT32_MAX;

// How one kind of button uses its record.
struct ButtonForm {
  ButtonAction Action;
  int Kind;
  // Calculate keeps its window number in WindowNo because its DropIndex holds the table number;
  // other rows may use DropIndex for the window.
  int StoredItem::*WindowField;
  bool StoredItem::*NoIconField;  // null: FormatEntries tells the glyph
  bool HasTarget;
  FormatVersion PositionFrom;
  FormatVersion HideVarFrom;
  FormatVersion HiddenFrom;  // before it, the same mark meant that there is no button
};

// A ShowPlot record of version 8100 is read without position variables, one of 8189 with them.
// Changing a limit changes how existing files are read.
constexpr ButtonForm kButtonForms[] = {
    {ButtonAction::Calculate, kCalculateButtonKind, &StoredItem::WindowNo, &StoredItem::Shown, false, kAlways,
     kAlways, 6757},
    {ButtonAction::ShowPlot, 4, &StoredItem::DropIndex, nullptr, false, 8189, 8189, kNever},
    {ButtonAction::SaveInputs, 5, &StoredItem::WindowNo, &StoredItem::Opaque, true, 7043, kNever, 7143},
    {ButtonAction::Help, 6, &StoredItem::WindowNo, &StoredItem::Opaque, true, 7040, kNever, 7141},
    {ButtonAction::Link, 7, &StoredItem::DropIndex, nullptr, true, 7025, 7025, kNever},
    {ButtonAction::LoadInputs, 8, &StoredItem::WindowNo, &StoredItem::Opaque, true, 7043, kNever, 7143},
    {ButtonAction::Print, 9, &StoredItem::DropIndex, nullptr, false, kNever, kNever, kNever},
    {ButtonAction::AudioVisual, 10, &StoredItem::DropIndex, nullptr, false, kNever, kNever, kNever},
};

// Searches by whichever field is given, so the same table serves writing by Action and reading by
// Kind. Gives null when no row matches.
template <typename Key>
const ButtonForm* FindForm(Key ButtonForm::*field, Key key) {
  for (const ButtonForm& form : kButtonForms) {
    if (form.*field == key) return &form;
  }
  return nullptr;
}

bool UsesTag(ButtonAction action) {
  return action == ButtonAction::Calculate || action == ButtonAction::ShowPlot;
}

// Where the row has a NoIconField, that flag separates plain from standard icon and FormatEntries
// stays 0 for both. Otherwise 0 means plain and another number the icon. The flag is set here
// after StoredFormOf has preset Shown, so for Calculate this value is the one that counts.
void StoreFace(StoredItem& item, const PlotButtonRec& button, const ButtonForm& form) {
  const ButtonGlyph glyph = button.GlyphStyle;
  if (glyph == ButtonGlyph::Picture) item.FormatEntries = kPictureGlyph;
  if (glyph == ButtonGlyph::Transparent) item.FormatEntries = kTransparentGlyph;
  if (form.NoIconField) {
    item.*form.NoIconField = glyph == ButtonGlyph::Plain;
  } else if (glyph == ButtonGlyph::StandardIcon) {
    item.FormatEntries = button.Action == ButtonAction::Link ? button.IconIndex : 1;
  }
  // The record has a single text, so a picture's file name takes the caption's place.
  const std::string& face = glyph == ButtonGlyph::Picture ? button.PictureFile : button.Caption;
  item.Text = form.HasTarget ? JoinTexts(face, button.Target) : face;
}

void ReadFace(PlotButtonRec& button, const StoredItem& item, const ButtonForm& form) {
  const bool is_link = button.Action == ButtonAction::Link;
  button.Caption = item.Text;
  if (form.HasTarget) std::tie(button.Caption, button.Target) = SplitTexts(item.Text);

  // Must come before the test for negative numbers, which would take -3 for a picture.
  if (is_link && item.FormatEntries == kTransparentGlyph) {
    button.GlyphStyle = ButtonGlyph::Transparent;
  } else if (item.FormatEntries < 0) {
    button.GlyphStyle = ButtonGlyph::Picture;
    button.PictureFile = button.Caption;
    if (is_link) button.Caption.clear();
  } else {
    const bool plain = form.NoIconField ? item.*form.NoIconField : item.FormatEntries == 0;
    button.GlyphStyle = plain ? ButtonGlyph::Plain : ButtonGlyph::StandardIcon;
    if (is_link) button.IconIndex = item.FormatEntries;
  }
}

// Borrows Hidden for ShowControls. That works because the audio-visual row has HiddenFrom set to
// kNever, so neither direction treats the mark as a hidden button.
void StoreMedia(StoredItem& item, const PlotButtonRec& button) {
  item.Text = button.Target;
  item.FormatEntries = button.IconIndex;
  item.Opaque = button.Media.IncludeSound;
  item.ShowUnits = button.Media.AutoRepeat;
  item.ShowName = button.Media.LockAspect;
  item.Hidden = button.Media.ShowControls;
  item.NameWidth = button.Media.MovieWidth;
  item.UnitsWidth = button.Media.MovieHeight;
  item.SetPositionVar(button.PositionVar);
}

void ReadMedia(PlotButtonRec& button, const StoredItem& item) {
  button.Target = item.Text;
  button.IconIndex = item.FormatEntries;
  button.Media = {item.Opaque, item.ShowUnits, item.ShowName, item.Hidden, item.NameWidth, item.UnitsWidth};
  button.PositionVar = item.PositionVar();
}

// Moves without resizing: a button from -20 to 60 comes to lie from 0 to 80.
SmallRectRec MovedIntoView(const SmallRectRec& bounds) {
  const int left = std::max(bounds.Left, 0);
  const int top = std::max(bounds.Top, 0);
  return {left, top, left + bounds.Width(), top + bounds.Height()};
}

}  // namespace

bool IsButtonKind(int kind) { return FindForm(&ButtonForm::Kind, kind); }

StoredItem StoredFormOf(const PlotButtonRec& button) {
  // The result is used without a test for null, so an action needs a row in kButtonForms before it
  // can be stored.
  const ButtonForm& form = *FindForm(&ButtonForm::Action, button.Action);
  StoredItem item{.Kind = form.Kind, .Bounds = button.Bounds, .Framed = button.Visible, .Shown = true};
  item.VarNo = UsesTag(button.Action) ? button.Tag : button.ActionOption;
  item.*form.WindowField = button.WindowNo;
  if (form.PositionFrom != kNever) {
    item.LeftVar = button.PositionVar[0];
    item.TopVar = button.PositionVar[1];
  }
  if (form.HideVarFrom != kNever) item.HideVar = button.HideVar;
  if (form.HiddenFrom != kNever) item.Hidden = button.Hidden;
  if (button.Action == ButtonAction::Calculate) {
    item.DropIndex = button.TableNo;
    item.Opaque = button.SkipConfirmations;
  }
  if (button.Action == ButtonAction::AudioVisual) {
    StoreMedia(item, button);
  } else {
    StoreFace(item, button, form);
  }
  return item;
}

// The item's kind must be one that IsButtonKind accepts, since the row is used unchecked.
std::optional<PlotButtonRec> ButtonFrom(const StoredItem& item, FormatVersion version) {
  const ButtonForm& form = *FindForm(&ButtonForm::Kind, item.Kind);
  const bool marked_hidden = form.HiddenFrom != kNever && item.Hidden;
  // A marked Help button of version 7100 gives nothing; from 7141 on the same mark gives a button
  // that exists but is hidden.
  if (marked_hidden && version < form.HiddenFrom) return {};

  PlotButtonRec button{
      .Action = form.Action, .WindowNo = item.*form.WindowField, .Bounds = MovedIntoView(item.Bounds)};
  button.Visible = item.Framed;
  button.Hidden = marked_hidden;
  (UsesTag(button.Action) ? button.Tag : button.ActionOption) = item.VarNo;
  // Fills the first two position variables and leaves the others zero. An older record leaves them
  // all at their defaults.
  if (version >= form.PositionFrom) button.PositionVar = {item.LeftVar, item.TopVar};
  if (version >= form.HideVarFrom) button.HideVar = item.HideVar;
  if (button.Action == ButtonAction::Print && button.ActionOption != 1) button.ActionOption = 0;
  if (button.Action == ButtonAction::Calculate) {
    button.TableNo = item.DropIndex;
    button.SkipConfirmations = item.Opaque;
  }
  if (button.Action == ButtonAction::AudioVisual) {
    ReadMedia(button, item);
  } else {
    ReadFace(button, item, form);
  }
  return button;
}

}  // namespace zor
