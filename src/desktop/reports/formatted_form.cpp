/*
 * Shows the equations as typeset formulas on a scrolling canvas, where they can be selected,
 * dragged, copied and printed. The source text is laid out into one page object, which the canvas
 * paints and whose items it selects and moves. A change of the equations only marks that page as
 * out of date; it is built again when the form is next shown or the page is asked for. Copying
 * works on the page's selection, whereas printing lays out a page of its own with the print fonts.
 */
#include "desktop/reports/formatted_form.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include "desktop/toolkit/fonts.h"
#include "desktop/toolkit/print_job.h"
#include "desktop/toolkit/text.h"
#include "engine/equations/source_text.h"
#include "engine/reports/latex.h"
#include "engine/reports/mathml.h"

namespace zor {
namespace {

// Formulas read best somewhat larger than the text around them.
constexpr qreal kFormulaScale = 1.3;
constexpr int kPictureMargin = 6;

// Needs a font sized in pixels, since Qt gives a pixelSize of -1 for one sized in points. A font
// of 20 pixels becomes one of 26.
QFont FormulaFont(const FontSet& fonts) {
  QFont font = fonts.Font();
  font.setPixelSize(qRound(font.pixelSize() * kFormulaScale));
  return font;
}

// Anything but an equation is escaped and put into \mbox, so that LaTeX sets it as text and not as
// math.
std::string LatexOfItem(const FormattedItem& item) {
  if (item.Kind == FormattedKind::Equation) return LatexOf(item.Tree);
  return "\\mbox{" + LatexEscape(item.Text) + "}";
}

}  // namespace

// Paints the form's page and turns mouse input into selection and moves. It holds only the state
// of a drag; the formulas stay in the form, which has to outlive it.
class TFormattedForm::Canvas : public QWidget {
 public:
  explicit Canvas(TFormattedForm& form) : form_(form) {
    setMouseTracking(false);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    form_.page_.Paint(painter, event->rect(), palette());
  }

  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    FormattedPage& page = form_.page_;
    const int item = page.ItemAt(event->position());
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // A press beside the items clears the selection unless Shift is down, and Shift on an item
    // toggles it. A plain press selects an unselected item alone, but leaves the selection as it
    // is on a selected one, so that several items can be dragged together.
    if (item < 0) {
      if (!shift) page.SelectAll(false);
    } else if (shift) {
      page.Select(item, !page.Items()[item].Selected);
    } else if (!page.Items()[item].Selected) {
      page.SelectAll(false);
      page.Select(item, true);
    }
    // A Shift press may just have deselected the item, and then no drag starts.
    dragging_ = item >= 0 && page.Items()[item].Selected;
    last_ = event->position();
    update();
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return;
    form_.page_.MoveSelection(event->position() - last_);
    // Moved along so that each event adds only the new distance: x positions 10, 14 and 19 move
    // the items by 4 and then 5.
    last_ = event->position();
    Resize();
    update();
  }

  void mouseReleaseEvent(QMouseEvent*) override { dragging_ = false; }

 public:
  void Resize() {
    const QSize size = form_.page_.Size().toSize();
    setMinimumSize(size);
    // Covers at least the parent's area, so presses beside the formulas reach the canvas too. A
    // page of 300 x 900 in a parent of 500 x 400 gives 500 x 900.
    resize(size.expandedTo(parentWidget() ? parentWidget()->size() : QSize()));
  }

 private:
  TFormattedForm& form_;
  bool dragging_ = false;
  QPointF last_;
};

TFormattedForm::TFormattedForm()
    : TGForm(kTag, "Formatted Equations", "formatted"),
      scroll_(new QScrollArea),
      canvas_(new Canvas(*this)),
      fonts_(FormulaFont(CreateDisplayFonts())) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  scroll_->setWidget(canvas_);
  scroll_->setWidgetResizable(true);
  scroll_->setBackgroundRole(QPalette::Base);
  layout->addWidget(scroll_);
  setFocusProxy(canvas_);
}

TFormattedForm::~TFormattedForm() = default;

QRect TFormattedForm::DefaultPlacement(const QSize& workspace) const {
  const QSize size = QSize(720, 520).boundedTo(workspace);
  // Centred at the top edge: a workspace of 1000 x 400 gives a form of 720 x 400 at x = 140.
  return {QPoint((workspace.width() - size.width()) / 2, 0), size};
}

// A hidden form is not laid out at once; showEvent or Page() does it when the result is needed.
void TFormattedForm::MarkForRebuild() {
  rebuild_ = true;
  if (isVisible()) Rebuild();
}

void TFormattedForm::Rebuild() {
  rebuild_ = false;
  page_.Build(g_source.Text, fonts_);
  canvas_->Resize();
  canvas_->update();
}

// Brings an outdated page up to date before giving it out, so it matches the source even while the
// form is hidden.
const FormattedPage& TFormattedForm::Page() {
  if (rebuild_) Rebuild();
  return page_;
}

void TFormattedForm::showEvent(QShowEvent*) {
  if (rebuild_) Rebuild();
}

bool TFormattedForm::HasContent() const { return !g_source.Text.empty(); }

void TFormattedForm::Notify(ProblemEvent event) {
  switch (event) {
    case ProblemEvent::Replaced:
      // Another problem starts without the placements kept for the last one, scrolled to the top
      // left.
      page_.ForgetPlacements();
      scroll_->verticalScrollBar()->setValue(0);
      scroll_->horizontalScrollBar()->setValue(0);
      [[fallthrough]];
    case ProblemEvent::EquationsChanged:
    case ProblemEvent::CheckStarting:
    case ProblemEvent::CalculationStarting:
      // Only the mark is set here, even for a visible form; a settings change goes further and
      // rebuilds a visible form at once.
      rebuild_ = true;
      break;
    case ProblemEvent::SettingsChanged:
      // The fonts are renewed before the rebuild, because the page is laid out with them.
      fonts_ = FormulaFonts(FormulaFont(CreateDisplayFonts()));
      MarkForRebuild();
      break;
    default:
      break;
  }
}

bool TFormattedForm::IsSelected() const { return page_.IsSelected(); }

EditState TFormattedForm::StateOf(EditOperation operation) const {
  switch (operation) {
    case EditOperation::Copy:
      return {IsSelected(), "&Copy as ZOR picture"};
    case EditOperation::CopyAlternate:
      return {IsSelected(), "Copy as MathType"};
    case EditOperation::SelectAll:
      return {true, Caption(Msg::MenuSelectAllEquations)};
    default:
      return {};
  }
}

void TFormattedForm::Perform(EditOperation operation) {
  switch (operation) {
    case EditOperation::Copy:
      return CopytoClip();
    case EditOperation::CopyAlternate:
      return CopyasMathType1Click();
    case EditOperation::SelectAll:
      // Called for its rebuild, so that the items selected next belong to the current source.
      Page();
      page_.SelectAll(true);
      canvas_->update();
      return;
    default:
      return;
  }
}

std::string TFormattedForm::SelectedLatex() const {
  std::string latex;
  for (const FormattedPage::Item* item : page_.Selection()) {
    if (!latex.empty()) latex += "\r\n";
    latex += LatexOfItem(item->Source);
  }
  return latex;
}

// Draws the selection as it lies on the page, with a margin around it. If its top left is at (100,
// 40), the origin is (94, 34), and an item in that corner is drawn at x = 6 with its baseline at 6
// plus its ascent. Callers check first that something is selected.
Picture TFormattedForm::MakePicture() const {
  std::vector<const FormattedPage::Item*> selection = page_.Selection();
  QRectF bounds;
  for (const FormattedPage::Item* item : selection) bounds |= item->Rect;
  const QPointF origin = bounds.topLeft() - QPointF(kPictureMargin, kPictureMargin);
  std::vector<std::pair<QPointF, const FormulaBox*>> boxes;
  for (const FormattedPage::Item* item : selection) {
    boxes.emplace_back(item->Rect.topLeft() - origin + QPointF(0, item->Box.Ascent), &item->Box);
  }
  // The boxes belong to the page, which a later rebuild replaces: the picture draws copies.
  auto copies = std::make_shared<std::vector<std::pair<QPointF, FormulaBox>>>();
  for (const auto& [at, box] : boxes) copies->emplace_back(at, *box);
  // The drawing function shares ownership of the copied boxes, so they last as long as any copy of
  // the function does.
  return {(bounds.size() + QSizeF(2 * kPictureMargin, 2 * kPictureMargin)).toSize(), "Formatted equations",
          [copies](QPainter& painter) {
            painter.setPen(Qt::black);
            for (const auto& [at, box] : *copies) box.Draw(painter, at);
          }};
}

void TFormattedForm::CopytoClip() {
  if (!IsSelected()) return;
  PutPictureOnClipboard(MakePicture(), PictureKind::Both, SelectedLatex());
}

void TFormattedForm::CopyasMathType1Click() {
  if (!IsSelected()) return;
  // Comments go in as text, as they do in the LaTeX.
  std::vector<StatementNode> comments;
  const std::vector<const FormattedPage::Item*> selection = page_.Selection();
  // The trees below point into this vector. Room for one comment per selected item means that it
  // never reallocates, which would leave those pointers dangling.
  comments.reserve(selection.size());
  std::vector<const StatementNode*> trees;
  for (const FormattedPage::Item* item : selection) {
    const FormattedItem& source = item->Source;
    trees.push_back(source.Kind == FormattedKind::Equation
                        ? &source.Tree
                        : &comments.emplace_back(StatementNode{.Kind = NodeKind::Text, .Text = source.Text}));
  }
  const std::string mathml = MathMLOf(trees);
  auto data = std::make_unique<QMimeData>();
  data->setData("application/mathml+xml", QByteArray::fromStdString(mathml));
  // Offered beside the MathML for programs that accept only plain text.
  data->setText(ToQString(SelectedLatex()));
  // The clipboard takes ownership of the data, hence the release.
  QApplication::clipboard()->setMimeData(data.release());
}

bool TFormattedForm::CanPrint() const { return HasContent(); }

// Prints every item in the page's order from the left edge, whatever is selected or has been
// dragged on the screen.
void TFormattedForm::Print(PrintJob& job, int /*tab*/) {
  const FormulaFonts fonts(FormulaFont(CreatePrintFonts()));
  FormattedPage page;
  page.Build(g_source.Text, fonts);
  QPainter& painter = job.Painter();
  for (const FormattedPage::Item& item : page.Items()) {
    if (job.Aborted()) return;
    // Four tenths of a line separate the items: a box 30 high with a line height of 20 advances by
    // 38.
    const qreal top = job.AdvancePrintLine(item.Box.Height() + fonts.Normal.LineHeight() * 0.4);
    painter.setPen(Qt::black);
    item.Box.Draw(painter, QPointF(0, top + item.Box.Ascent));
  }
}

}  // namespace zor
