/*
 * Checks the files that Lookup tables are saved to and read from: a binary form, text and CSV,
 * with an optional format file that says how to split text. There are two ways in: OpenLookupTable
 * adds a table to the document, and FindLookupSource gives equations a code for a cached file,
 * with 0 for failure. Both are compared through one string that holds headers and cells. Files are
 * written and read back within a test, so the order of the steps matters.
 */
#include "engine/tables/files/lookup_files.h"

#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "engine/core/run_state.h"
#include "engine/core/separators.h"
#include "engine/core/string_table.h"
#include "engine/documents/life_cycle.h"
#include "engine/platform/encoding.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/text.h"
#include "engine/tables/cells.h"
#include "engine/tables/files/text_layout.h"
#include "engine/tables/lookup_source.h"
#include "engine/tables/new_lookup.h"
#include "tests/support/engine_test.h"
#include "tests/support/solve.h"

namespace zor {
namespace {

// "T/[C],N|1.5,abc|": the headers, then the rows with all their digits.
std::string Contents(const TableRec* table) {
  // A failed read puts its error text into the comparison, so the test output says why there is no
  // table.
  if (!table) return "no table: " + PendingErrorText();
  std::string text;
  // Row 0 stands for the headers and is not a row of cells.
  for (int row = 0; row <= table->Rows; ++row) {
    for (int number = 1; number <= table->ColumnCount(); ++number) {
      const TableColumnRec& column = table->Column(number);
      if (row == 0) {
        text += ReplaceAll(column.Header, "\r", "/");
      } else if (column.IsString) {
        text += CellText(*table, row, number);
      } else if (!IsBlank(column.Cell(row).Value)) {
        // Prints the stored value and not the cell's text, so rounding by the column format cannot
        // hide a lost digit.
        text += testing::PrintToString(static_cast<double>(column.Cell(row).Value));
      }
      text += number < table->ColumnCount() ? ',' : '|';
    }
  }
  return text;
}

// Goes the way equations do: the file gets a code and is not added to the document's Lookup
// tables.
const TableRec* Cached(std::string_view name) { return TableOfCode(FindLookupSource(name)); }

class LookupFilesTest : public EngineTest {
 protected:
  static TableRec Sample() {
    TableRec table = MakeTable(TableKind::Lookup, "Sample", 3, 3);
    table.Description = "Measured in May";
    table.Columns[0].Header = "T\r[C]";
    table.Columns[0].Format = {NumberStyle::Fixed, 12};
    table.Columns[1].Header = "Name";
    table.Columns[1].Format.Style = NumberStyle::String;
    table.Columns[1].IsString = true;
    table.Columns[2].Header = "P[1]\r[kPa]";
    table.Columns[2].Format = {NumberStyle::Engineering, 2};
    // Each name tests a way to go wrong: a comma that could split a CSV cell, an apostrophe inside
    // quotes, and digits that must stay text with their zeros.
    const char* const names[] = {"a, b", "it's", "007"};
    // A text cell holds the number of its name in the string table, so the column must be marked
    // as text before that number can mean anything.
    for (int row = 1; row <= 3; ++row) table.Column(2).Cell(row).Value = FindOrAddName(names[row - 1]);
    table.Column(1).Cell(1).Value = 1.5L;
    table.Column(1).Cell(3).Value = -3;
    table.Column(3).Cell(2).Value = 1234;
    return table;
  }
};

TEST_F(LookupFilesTest, ATableComesBackFromEveryForm) {
  const std::string exact = "T/[C],Name,P[1]/[kPa]|1.5,a, b,|,it's,1234|-3,007,|";
  // Text forms write a number as its format shows it, so 1234 in engineering style with 2 digits
  // returns as 1230. The binary form keeps it whole.
  const std::string shown = ReplaceAll(exact, "1234", "1230");
  WriteFile("named.fmt", "READHEADER\nALLOWSTRINGS\n");
  for (const Separators& separators : {kDecimalPoint, kDecimalComma}) {
    g_separators = separators;
    for (const char* name : {"s.lkt", "s.txt", "s.csv"}) {
      SCOPED_TRACE(name);
      ASSERT_TRUE(SaveLookupTable(name, Sample(), {.LookupTextFormat = true, .HeaderInfo = true}));
      // The third letter tells s.lkt, the binary form, from s.txt and s.csv.
      EXPECT_EQ(Contents(OpenLookupTable(name, "named.fmt")), name[2] == 'l' ? exact : shown);
    }
    EXPECT_EQ(Contents(Cached("S.LKT")), exact);
    EXPECT_EQ(Contents(Cached("s.txt")), shown);
  }
  // Six opens leave one table, and the cached reads add none.
  EXPECT_EQ(TablesOf(TableKind::Lookup).Tables.Count(), 1);
  EXPECT_EQ(OpenLookupTable("s.txt")->Column(1).Format, (NumberFormatRec{NumberStyle::Fixed, 12}));
  EXPECT_EQ(OpenLookupTable("'s.lkt'")->Description, "Measured in May");
}

TEST_F(LookupFilesTest, WritesTheTextForms) {
  TableRec table = Sample();
  table.Column(1).Format.Digits = 1;
  table.Columns.pop_back();
  SetRowCount(table, 2);
  // The rows depend on each other: the last one appends to the file that the third left. The third
  // also shows that Transpose has no effect together with LookupTextFormat.
  const std::pair<SaveOptions, const char*> kCases[] = {
      {{.StringsUnquoted = true}, "1.5\ta, b\n\tit's\n"},
      {{.HeaderInfo = true, .Transpose = true}, "'T [C]'\t1.5\t\n'Name'\t'a, b'\t'it's'\n"},
      {{.LookupTextFormat = true, .Transpose = true}, "2 2\n1.5\t'a, b'\n\t'it's'\n"},
      {{.Append = true, .StringsUnquoted = true}, "2 2\n1.5\t'a, b'\n\t'it's'\n1.5\ta, b\n\tit's\n"},
  };
  for (const auto& [options, text] : kCases) {
    ASSERT_TRUE(SaveLookupTable("t.txt", table, options));
    EXPECT_EQ(ReadFile("t.txt"), NormalizeLineEnds(text));
  }
}

// The reason comes first, in a box of its own, and then the failure; a bad name is its own reason, and a
// CSV file gives the reason alone.
TEST_F(LookupFilesTest, SaysWhyATableWasNotWritten) {
  // Longer than common file systems allow for a name, so the write fails although the folder is
  // there.
  const std::string long_name(300, 'n');
  const struct {
    std::string File;
    bool ReasonShown;
    std::string Pending;
  } kCases[] = {
      {"no/folder/t.lkt", true, "Can not write to no/folder/t.lkt."},
      {"no/folder/t.txt", true, "Can not write to no/folder/t.txt."},
      {"no/folder/t.csv", false, "The folder of no/folder/t.csv was not found."},
      {long_name + ".csv", false, "Can not write to nnn"},
      {long_name + ".txt", false, "Can not write to nnn"},
  };
  for (const auto& [file, reason_shown, pending] : kCases) {
    SCOPED_TRACE(file);
    // Messages and the pending error would otherwise carry over from the case before.
    host_.Messages.clear();
    ClearError();
    EXPECT_FALSE(SaveLookupTable(file, Sample()));
    EXPECT_THAT(PendingErrorText(), testing::StartsWith(pending));
    EXPECT_EQ(host_.Messages, reason_shown
                                  ? std::vector<std::string>{"The folder of " + file + " was not found."}
                                  : std::vector<std::string>{});
  }
}

TEST_F(LookupFilesTest, OpensDelimitedAndFixedText) {
  const struct {
    // Without a format file, runs of spaces or commas separate, a short row ends in blanks and a
    // trailing comma adds no column.
    const char* Format;
    // In the third case, SKIP drops the title line, and inside quotes a separator is plain text
    // and a doubled quote stands for one. In the fourth, character positions cut the line, so "xx"
    // in a number column becomes blank.
    const char* Data;
    const char* Expected;
  } kCases[] = {
      {"", "  1   2 3\r4 5\r", "Column1,Column2,Column3|1,2,3|4,5,|"},
      {"", "1,2,\n3,4,\n", "Column1,Column2|1,2|3,4|"},
      {"/ note\nSKIP 1\nSEPARATOR ;\nREADHEADER\nREADUNITS\nFIXLFCR\nALLOWSTRINGS",
       "title\nT;Inflow\n[C];\n1;\"a;\"\"b\"\"\"\n", "T/[C],Inflow|1,a;\"b\"|"},
      {"READHEADER\n1-4\tF2\tT\t[C]\n5-7\tS\t", "head\n1.5 ab\nxx  c\n", "T/[C],Col 2|1.5,ab|,c|"},
  };
  for (const auto& [format, data, expected] : kCases) {
    WriteFile("f.fmt", format);
    WriteFile("d.dat", data);
    EXPECT_EQ(Contents(OpenLookupTable("d.dat", "f.fmt")), expected);
  }
  // This line stops after the format, with no field for a name; the S line above has an empty one
  // and gets the name "Col 2".
  WriteFile("f.fmt", "1-4\tF2\n");
  EXPECT_FALSE(OpenLookupTable("d.dat", "f.fmt"));
  EXPECT_EQ(g_error.ErrorNumber, Msg::SyntaxErrorInLine);
}

TEST_F(LookupFilesTest, AsksWhatToMakeOfText) {
  WriteFile("d.csv", "a,b\n1,02\n3,x\n");
  EXPECT_FALSE(OpenLookupTable("d.csv"));
  EXPECT_EQ(g_error.ErrorNumber, Msg::LookupReadAborted);

  // Stands in for the dialog and accepts the proposed layout with headers switched on. The old
  // hook returns at the end of the test.
  const ScopedValue dialog(g_correct_text_layout,
                           decltype(g_correct_text_layout)([](auto, auto, TextLayout layout) {
                             layout.ReadHeaders = true;
                             return layout;
                           }));
  ClearError();
  // With the headers settled, the x in a number column raises a further question. No answer is
  // queued, so the read is cancelled and no table is left behind.
  EXPECT_FALSE(OpenLookupTable("d.csv"));
  EXPECT_EQ(g_error.ErrorNumber, Msg::Cancelled);
  EXPECT_FALSE(CurrentTable(TableKind::Lookup));

  ClearError();
  host_.Answers = {Answer::Yes};
  // Yes makes the second column text, so 02 keeps its zero.
  EXPECT_EQ(Contents(OpenLookupTable("d.csv")), "a,b|1,02|3,x|");
  EXPECT_THAT(host_.Messages.back(), testing::HasSubstr("'x' in row 2 column 2"));
}

// A batch run cannot ask, and reads the first row as names, as the dialog's answer most often does.
TEST_F(LookupFilesTest, ABatchRunTakesAFirstRowOfTextAsNames) {
  g_mode.BatchMode = true;
  WriteFile("n.csv", "x,y [m]\n1,2\n3,4\n");
  EXPECT_EQ(Contents(OpenLookupTable("n.csv")), "x,y/[m]|1,2|3,4|");
  EXPECT_THAT(host_.Messages, testing::IsEmpty());
}

TEST_F(LookupFilesTest, EquationsReadTheTextForms) {
  // A text file starts with its row and column counts. A negative column count announces a line of
  // format, name and unit per column, and with -1 rows both data rows of a.txt are read. In b.txt
  // the first row runs on into the next line to find its third value. Names and units are cut to
  // 30 characters, as long.txt shows.
  const char* const kCases[][3] = {
      {"a.txt", "-1 -2\nF2 T[C]\nS N\n1, 'x y' ignored\n2 z\n", "T/[C],N|1,x y|2,z|"},
      {"b.txt", "2 3\n1 2\n3\n4\t\t6\n", "Column1,Column2,Column3|1,2,3|4,,6|"},
      {"c.csv", "1.5,\n3, 4\n\n", "Column1,Column2|1.5,|3,4|"},
      {"d.csv", "1\t2\r\n3\t4", "Column1,Column2|1,2|3,4|"},
      {"e.csv", "1,2,3,\n4,5,6\n", "Column1,Column2,Column3|1,2,3|4,5,6|"},
      {"f.csv", "\t1,2\r\n3,4\r\n", "Column1,Column2|1,2|3,4|"},
      // Rows that the file lacks are blank, and so is all after an empty description line.
      {"short.txt", "3 2\n1 2\n3 4\n", "Column1,Column2|1,2|3,4|,|"},
      {"gap.txt", "1 -2\nF2 T\n\n1 2\n", "T,Column2|,|"},
      {"long.txt",
       "1 -2\nF2 Temperature of the hot side of it [kilopascal above the atmosphere]\nA3 x\n1 2\n",
       "Temperature of the hot side of/[kilopascal above the atmospher],x|1,2|"},
  };
  for (const auto& [name, data, expected] : kCases) {
    WriteFile(name, data);
    EXPECT_EQ(Contents(Cached(name)), expected);
  }
}

TEST_F(LookupFilesTest, DamagedFilesAreRefusedAndNotKept) {
  ASSERT_TRUE(SaveLookupTable("good.lkt", Sample()));
  const std::string binary = ReadFile("good.lkt");
  const struct {
    std::string Name;
    std::string Data;
    Msg Message;
    // Checked only where given. In words.txt rows 1 and 3 are both bad, and the message names row
    // 3.
    std::string Where = "";
  } kCases[] = {
      {"cut.lkt", binary.substr(0, 100), Msg::LookupReadError},
      {"tail.lkt", binary.substr(0, binary.size() - 9), Msg::LookupReadError},
      {"huge.txt", "1 2000000000\n1\n", Msg::LookupReadError},
      {"many.txt", "2000000000 2\n1 2\n", Msg::LookupReadError},
      {"empty.txt", "", Msg::LookupReadError},
      {"word.txt", "1 2\n1 x\n", Msg::FileReadError, "in row 1"},
      {"words.txt", "3 2\n1 x\n2 2\n3 y\n", Msg::FileReadError, "in row 3"},
      {"quote.txt", "1 2\n1 'x\n", Msg::MissingSingleQuote},
      {"open.txt", "2 2\n1 2\n'abc 4\n", Msg::MissingSingleQuote},
      {"word.csv", "1,2\n3,4x\n", Msg::IllegalCharacterInFile},
      {"cut.csv", "1,2\n3", Msg::LookupReadError},
  };
  for (const auto& [name, data, message, where] : kCases) {
    SCOPED_TRACE(name);
    WriteFile(name, data);
    ClearError();
    EXPECT_EQ(FindLookupSource(name), 0);
    EXPECT_EQ(g_error.ErrorNumber, message);
    if (!where.empty()) {
      EXPECT_EQ(g_error.ErrorArgs[0], where);
    }
    ClearError();
    // cut.csv is left out of this check and is not opened here.
    EXPECT_TRUE(name == "cut.csv" || !OpenLookupTable(name));
  }
  // Code 1 shows that none of the refused files took a place. The name is found without its
  // extension.
  EXPECT_EQ(FindLookupSource("good"), 1);

  // A text form that cannot be read is named, without the number of the failure.
  const std::filesystem::path pipe = folder_ / "pipe.txt";
  // The pipe exists but is no ordinary file. It has no writer, so a plain blocking open would wait
  // forever; the lookup has to fail without one.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(FindLookupSource("pipe.txt"), 0);
  EXPECT_EQ(PendingErrorText(), "Error reading Lookup file " + TextFromPath(pipe));
}

TEST_F(LookupFilesTest, AFileIsKeptUntilItChanges) {
  const auto rewrite = [&](std::string_view data) {
    // The texts written here are equally long, so size cannot give a change away. The pause gives
    // the file a clearly later time.
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    WriteFile("sub/d.txt", data);
  };
  WriteFile("sub/d.txt", "1 1\n5\n");
  const int code = FindLookupSource("sub/d.txt");
  // Case does not count, and a bare name, a relative path and a full path lead to the same code,
  // so a file is not loaded twice.
  EXPECT_EQ(FindLookupSource("D.TXT"), code);
  EXPECT_EQ(FindLookupSource((folder_ / "sub/d.txt").string()), code);

  rewrite("1 1\nx\n");
  // A failed reread drops the table but not the code, which works again once the file can be read.
  EXPECT_FALSE(RefreshLookupFile(code));
  EXPECT_FALSE(TableOfCode(code));
  ClearError();
  rewrite("1 1\n6\n");
  EXPECT_TRUE(RefreshLookupFile(code));
  EXPECT_EQ(Contents(TableOfCode(code)), "Column1|6|");

  // A library's equations outlive the problem, and so does the code that they hold.
  WriteFile("lib.txt", "1 1\n7\n");
  // The flag counts at the moment the code is given out: this file is kept by NewProblem, while
  // the one found earlier goes.
  g_mode.LoadingLibrary = true;
  const int kept = FindLookupSource("lib.txt");
  g_mode.LoadingLibrary = false;
  NewProblem();
  EXPECT_FALSE(TableOfCode(code));
  // A new file may not be given the code that the library still holds.
  EXPECT_NE(FindLookupSource("sub/d.txt"), kept);
  EXPECT_EQ(Contents(TableOfCode(kept)), "Column1|7|");
}

TEST_F(LookupFilesTest, NamesNewTablesAndTabulatesATrace) {
  ASSERT_TRUE(NewLookupTable("Lookup 2", 1, 1));
  // The lowest free number is suggested, not one more than the count, which would be the taken
  // "Lookup 2".
  EXPECT_EQ(SuggestLookupName(), "Lookup 1");
  // Leading blanks and case are ignored when names are compared, so this one is a duplicate.
  EXPECT_FALSE(NewLookupTable(" lookup 2", 1, 1));

  // Putting y = 3-x into the second equation gives x*x - 4x + 3.75 = 0, with roots 1.5 and 2.5. It
  // needs several iterations from the start at 1, which fill the trace.
  ASSERT_TRUE(Solve("$TRACE x\nx+y=3; x*y=y+0.75"));
  MakeTraceTable();
  // The second call replaces the first trace table, so it is still number 2, after "Lookup 2".
  const TableRec& trace = MakeTraceTable();
  EXPECT_EQ(TableNumberOf(trace), 2);
  EXPECT_THAT(Contents(&trace), testing::StartsWith("Iteration,x/Blk 1|1,1|2,"));
  EXPECT_NEAR(GetMyCell(trace, trace.Rows, 2), ValueOf("x"), 1e-4);
}

}  // namespace
}  // namespace zor
