/*
 * Edits a copy of an audio-visual button's record, held in Result, and fills it in when Apply
 * accepts the entries; Delete ends the dialog with a code of its own. The movie's frame size is
 * kept beside the boxes as the ratio for the aspect lock. Naming a file that can be found renews
 * that size, and leaving the width or height box recomputes the other side while the lock is
 * checked. PlaceLimits and ReadPlaceBox also serve the hot area dialog.
 */
#include "desktop/diagram/movie_dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <cmath>

#include "desktop/diagram/control_dialogs.h"
#include "desktop/toolkit/file_dialogs.h"
#include "desktop/toolkit/text.h"
#include "engine/core/file_search.h"
#include "engine/core/notify.h"
#include "engine/diagram/avi_header.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/platform/encoding.h"

namespace zor {
namespace {

// What a movie whose frame cannot be read is taken to be.
constexpr int kProposedWidth = 352;
constexpr int kProposedHeight = 240;
// Stands in for a width or height below 1 on OK.
constexpr int kSmallestSide = 25;
constexpr int kSizeDigits = 4;

constexpr char kMovieFilter[] =
    "audio-visual files (*.avi *.AVI);;motion picture files (*.mpg *.MPG);;sound files (*.wav *.WAV);;"
    "all files (*)";

bool IsSound(const std::string& file) { return UpperExtension(PathFromText(file)) == ".WAV"; }

// Gives nothing for an empty box or for text that is not a whole number, so that such text is not
// taken for 0.
std::optional<int> Number(const QLineEdit* box) {
  bool ok = false;
  const int value = box->text().trimmed().toInt(&ok);
  return ok ? std::optional(value) : std::nullopt;
}

}  // namespace

// In the order Left, Top, Width, Height. Left and Top stop 10 short of the screen's size; without
// a screen the limits are 1590, 990, 1600 and 1000.
std::array<int, 4> PlaceLimits() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QSize size = screen ? screen->size() : QSize(1600, 1000);
  return {size.width() - 10, size.height() - 10, size.width(), size.height()};
}

// Accepts a number or a variable. On a refusal the box is dealt with here, so callers need only
// give up when the result is empty.
std::optional<PlaceEntry> ReadPlaceBox(QLineEdit* box, int upper_limit, int current) {
  std::optional<PlaceEntry> entry = ReadPlaceOrVariable(ToEngineText(box->text()), upper_limit, current);
  if (!entry) RejectEditValue(box);
  return entry;
}

// Right equals Left and Bottom equals Top, so a new button has no size until the dialog gives it
// one.
PlotButtonRec NewMovieButton() {
  return {.Action = ButtonAction::AudioVisual,
          .Bounds = {25, 25, 25, 25},
          .Tag = -1,
          .Media = {.IncludeSound = true, .LockAspect = true}};
}

TDiagAVIDlg::TDiagAVIDlg(const PlotButtonRec& button, bool new_button)
    : TDlgForm("Audio-Visual File properties"),
      Result(button),
      file_(new QLineEdit),
      sound_(new QCheckBox("Include sound")),
      repeat_(new QCheckBox("Auto repeat")),
      lock_(new QCheckBox("Lock aspect ratio")),
      controls_(new QCheckBox("Show control buttons")),
      left_(new QLineEdit),
      top_(new QLineEdit),
      width_(new QLineEdit),
      height_(new QLineEdit),
      movie_width_(button.Media.MovieWidth),
      movie_height_(button.Media.MovieHeight) {
  file_->setObjectName("AVIFileEdit");
  left_->setObjectName("LeftE");
  top_->setObjectName("TopE");
  width_->setObjectName("WidthE");
  height_->setObjectName("HeightE");
  auto* file_row = new QHBoxLayout;
  file_row->addWidget(file_, 1);
  auto* browse = new QPushButton("Browse");
  browse->setObjectName("BrowseExt");
  file_row->addWidget(browse);
  Body()->addLayout(file_row);
  for (QCheckBox* box : {sound_, repeat_, lock_, controls_}) Body()->addWidget(box);
  auto* row = new QHBoxLayout;
  auto* location = new QGroupBox("Location");
  auto* place = new QFormLayout(location);
  place->addRow("Left", left_);
  place->addRow("Top", top_);
  auto* size_group = new QGroupBox("Size");
  auto* size = new QFormLayout(size_group);
  size->addRow("Width", width_);
  size->addRow("Height", height_);
  width_->setMaxLength(kSizeDigits);
  height_->setMaxLength(kSizeDigits);
  row->addWidget(location);
  row->addWidget(size_group);
  Body()->addLayout(row);
  if (!new_button) {
    QPushButton* remove = Buttons()->addButton("Delete", QDialogButtonBox::DestructiveRole);
    connect(remove, &QPushButton::clicked, this, [this] { done(kDeleteItem); });
  }

  file_->setText(ToQString(button.Target));
  sound_->setChecked(button.Media.IncludeSound);
  repeat_->setChecked(button.Media.AutoRepeat);
  lock_->setChecked(button.Media.LockAspect);
  controls_->setChecked(button.Media.ShowControls);
  // A binding to a variable that no longer exists is cleared, and the box then shows the stored
  // number.
  for (int& binding : Result.PositionVar) {
    if (!MainModule().Variables.Has(binding)) binding = 0;
  }
  const auto show_place = [](QLineEdit* box, int binding, int number) {
    const VariableRec* variable = MainModule().Variables.Find(binding);
    box->setText(variable ? ToQString(variable->Name) : QString::number(number));
  };
  show_place(left_, Result.PositionVar[0], button.Bounds.Left);
  show_place(top_, Result.PositionVar[1], button.Bounds.Top);
  // Width and Height open as plain numbers, whatever binding the record had; a negative size shows
  // as 0.
  Result.PositionVar[2] = Result.PositionVar[3] = 0;
  width_->setText(QString::number(std::max(button.Bounds.Width(), 0)));
  height_->setText(QString::number(std::max(button.Bounds.Height(), 0)));

  // Connected after the boxes are filled: setText on the file box would otherwise run FileChanged
  // and replace the stored size by the movie's own.
  connect(browse, &QPushButton::clicked, this, [this] { Browse(); });
  connect(file_, &QLineEdit::textChanged, this, [this] { FileChanged(); });
  connect(width_, &QLineEdit::editingFinished, this, [this] { WidthLeft(); });
  connect(height_, &QLineEdit::editingFinished, this, [this] { HeightLeft(); });
  lock_->installEventFilter(this);
}

// The check box has no signal for losing the focus, so the event is watched here; passing it on
// lets the box handle it as usual.
bool TDiagAVIDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lock_ && event->type() == QEvent::FocusOut) LockLeft();
  return TDlgForm::eventFilter(watched, event);
}

void TDiagAVIDlg::Browse() {
  const std::optional<Path> file = ChooseFileToOpen("Select audio-visual file", kMovieFilter);
  if (!file) return;
  AddSearchDirectory(file->parent_path());
  // The new text runs FileChanged through textChanged, which reads the chosen movie's frame size.
  file_->setText(ToQString(TextFromPath(*file)));
}

void TDiagAVIDlg::FileChanged() {
  const std::optional<Path> file = LocateFile(ToEngineText(file_->text().trimmed()));
  // This runs at each change of the text, so a half-typed name that leads to no file leaves the
  // sizes alone.
  if (!file) return;
  // The proposed 352 by 240 stands unless a frame size can be read. The lock is disabled meanwhile
  // but keeps its check mark, so a checked lock then follows this ratio.
  movie_width_ = kProposedWidth;
  movie_height_ = kProposedHeight;
  lock_->setEnabled(false);
  const std::optional<MovieFrameSize> frame = ReadAVIFrameSize(*file);
  if (!frame) return;
  movie_width_ = frame->Width;
  movie_height_ = frame->Height;
  lock_->setEnabled(true);
  // setText does not send editingFinished, so filling one box does not recompute the other.
  width_->setText(QString::number(frame->Width));
  height_->setText(QString::number(frame->Height));
}

bool TDiagAVIDlg::KeepAspect(QLineEdit* from, QLineEdit* to, int from_frame, int to_frame) {
  const std::optional<int> side = Number(from);
  // A missing number, or a frame side of 0 that would be divided by, gives a signal and leaves the
  // other box as it is.
  if (!side || from_frame == 0) {
    PlaySignal(Signal::ErrorSound);
    return false;
  }
  // For a frame of 352 by 240, a width of 100 gives 240 * 100 / 352 = 68.18, rounded to 68. The
  // cast keeps the fraction that integer division would cut off.
  to->setText(QString::number(std::lround(static_cast<double>(to_frame) * *side / from_frame)));
  return true;
}

void TDiagAVIDlg::WidthLeft() {
  if (!lock_->isChecked()) return;
  if (movie_width_ <= 0) movie_width_ = kProposedWidth;
  KeepAspect(width_, height_, movie_width_, movie_height_);
}

void TDiagAVIDlg::HeightLeft() {
  if (lock_->isChecked()) KeepAspect(height_, width_, movie_height_, movie_width_);
}

void TDiagAVIDlg::LockLeft() { KeepAspect(width_, height_, movie_width_, movie_height_); }

bool TDiagAVIDlg::Apply() {
  const std::string file = ToEngineText(file_->text().trimmed());
  // A button must name a file that can be found; otherwise the dialog stays open with the focus on
  // the file box.
  if (!FileExistsInSearchPath(file)) {
    file_->setFocus();
    PlaySignal(Signal::UnexpectedSound);
    return false;
  }
  const std::array<int, 4> limits = PlaceLimits();
  QLineEdit* const boxes[] = {left_, top_, width_, height_};
  const SmallRectRec& bounds = Result.Bounds;
  const int current[] = {bounds.Left, bounds.Top, bounds.Width(), bounds.Height()};
  // The four boxes are read before Result is touched, so a refused entry leaves it unchanged.
  PlaceEntry entries[4];
  for (int i = 0; i < 4; ++i) {
    const std::optional<PlaceEntry> entry = ReadPlaceBox(boxes[i], limits[i], current[i]);
    if (!entry) return false;
    entries[i] = *entry;
  }
  Result.Target = file;
  Result.Media.IncludeSound = sound_->isChecked();
  Result.Media.AutoRepeat = repeat_->isChecked();
  Result.Media.LockAspect = lock_->isChecked();
  Result.Media.ShowControls = controls_->isChecked();
  // With left 25 and a width of 0 the side becomes 25 and the right edge 50.
  const int width = entries[2].Value < 1 ? kSmallestSide : entries[2].Value;
  const int height = entries[3].Value < 1 ? kSmallestSide : entries[3].Value;
  Result.Bounds = {entries[0].Value, entries[1].Value, entries[0].Value + width, entries[1].Value + height};
  for (int i = 0; i < 4; ++i) Result.PositionVar[i] = entries[i].Binding;
  if (IsSound(file)) {
    // A sound has no picture: the button keeps its standard one.
    movie_width_ = movie_height_ = 0;
  } else if (movie_width_ < 1 || movie_height_ < 1) {
    movie_width_ = kProposedWidth;
    movie_height_ = kProposedHeight;
  }
  // Stored with the button, because the constructor starts from these sizes when the dialog is
  // next opened and does not read the file again.
  Result.Media.MovieWidth = movie_width_;
  Result.Media.MovieHeight = movie_height_;
  return true;
}

}  // namespace zor
