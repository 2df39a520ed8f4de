#pragma once

#include <QTextEdit>
#include <string>

#include "engine/diagram/diagram.h"

namespace zor {

// The control of a formatted text in the diagram. Its object keeps the author's text, codes and all, as RTF;
// in edit mode the control shows that text, and in run mode what the codes stand for.
class TmyRichEdit : public QTextEdit {
 public:
  TmyRichEdit(DiagramItemId owner, QWidget* parent);

  // The formatted-text object that shows this control; null once it is gone.
  DiagramObject* OwnerObject() const;
  // The author's text in RTF.
  const std::string& StoredText() const;

  // The control's text becomes the stored text, but only when the author changed it, so that what the reader
  // passed over in a document survives an open and a save.
  void CopyfromLines();
  // The stored text comes back into the control.
  void CopytoLines();

  // Run mode shows what the codes stand for: values, units and names. The text is rendered again only when
  // it or the results have changed since the last time.
  void ProcessLines();
  // The results have changed: the next ProcessLines renders again.
  void MarkStale() { stale_ = true; }
  bool HasCodes() const { return has_codes_; }

 private:
  DiagramItemId owner_;
  bool stale_ = true;
  bool rendered_solved_ = false;
  bool has_codes_ = false;
};

}  // namespace zor
