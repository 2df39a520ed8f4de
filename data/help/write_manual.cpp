// Makes the manual and the new-features page from the help pages:
//   write_manual pdf OUT.PDF HELP_FOLDER   the contents page and every page that it links to, in its order
//   write_manual html OUT.htm PAGE.md      one page as HTML

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <cstdio>

namespace {

QString ReadPage(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "write_manual: cannot read %s\n", qPrintable(path));
    std::exit(1);
  }
  return QString::fromUtf8(file.readAll());
}

// The pages that the contents page links to, each once, in the order of the links.
QStringList LinkedPages(const QString& contents) {
  QStringList pages;
  const QRegularExpression link(R"(\]\(([A-Za-z0-9_-]+\.md)\))");
  for (auto match = link.globalMatch(contents); match.hasNext();) {
    const QString page = match.next().captured(1);
    if (!pages.contains(page)) pages << page;
  }
  return pages;
}

int WriteManual(const QString& output, const QString& folder) {
  const QString contents = ReadPage(folder + "/contents.md");
  QTextDocument manual;
  QTextCursor end(&manual);
  bool first = true;
  for (const QString& page : QStringList{"contents.md"} + LinkedPages(contents)) {
    QTextDocument part;
    part.setMarkdown(ReadPage(folder + "/" + page));
    if (!first) {
      end.insertBlock();
      QTextBlockFormat new_page;
      new_page.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
      end.setBlockFormat(new_page);
    }
    end.insertFragment(QTextDocumentFragment(&part));
    first = false;
  }
  QPdfWriter writer(output);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setTitle("ZOR Manual");
  writer.setResolution(300);
  manual.print(&writer);
  return QFileInfo(output).size() > 0 ? 0 : 1;
}

int WriteHtml(const QString& output, const QString& page) {
  QTextDocument document;
  document.setMarkdown(ReadPage(page));
  QFile file(output);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
  file.write(document.toHtml().toUtf8());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  const QStringList arguments = QGuiApplication::arguments();
  if (arguments.size() == 4 && arguments[1] == "pdf") return WriteManual(arguments[2], arguments[3]);
  if (arguments.size() == 4 && arguments[1] == "html") return WriteHtml(arguments[2], arguments[3]);
  std::fprintf(stderr, "usage: write_manual pdf OUT HELP_FOLDER | write_manual html OUT PAGE\n");
  return 64;
}
