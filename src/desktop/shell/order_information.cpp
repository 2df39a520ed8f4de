/*
 * Lays out a small dialog with a rich-text notice and a link button under it; the button runs the
 * WebSite command through the shared command table.
 */
#include "desktop/shell/order_information.h"

#include <QBoxLayout>
#include <QCommandLinkButton>
#include <QLabel>

#include "desktop/toolkit/commands.h"
#include "desktop/toolkit/icons.h"

namespace zor {

// The widgets are made without a parent and get one when they are added to the body layout, which
// from then on sees to their deletion.
THelpDistDlg::THelpDistDlg() : TDlgForm("ZOR Update and Order Information", QDialogButtonBox::Ok) {
  setBackgroundRole(QPalette::Base);
  auto* text = new QLabel(
      "<h3 style='color: red'>This is a distributable version of ZOR</h3>"
      "<p>ZOR is a general equation solver with built-in thermodynamic and transport properties.  This "
      "special "
      "purpose version runs up to five prepared problems.</p>"
      "<p>A commercial version of ZOR can be ordered from:</p>");
  text->setTextFormat(Qt::RichText);
  text->setWordWrap(true);
  // Wrapped text has no natural width, so a minimum of about 60 average characters keeps the label
  // from becoming tall and narrow.
  text->setMinimumWidth(fontMetrics().averageCharWidth() * 60);
  auto* maker = new QCommandLinkButton("Tavorin Software", "Visit the web site");
  maker->setIcon(Icon("zor"));
  // Keeps the Enter key for the OK button instead of opening the web site.
  maker->setAutoDefault(false);
  connect(maker, &QCommandLinkButton::clicked, this, [] { Commands().Run(Command::WebSite); });
  Body()->addWidget(text);
  Body()->addWidget(maker);
}

}  // namespace zor
