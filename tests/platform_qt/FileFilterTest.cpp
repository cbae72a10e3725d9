/*
 * Checks the translation of bar-separated filter strings, pairs of a name and its patterns, into
 * Qt's name filters, a default suffix and the file types that a dialog lists.
 */
#include "platform/qt/FileFilter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

TEST(FileFilterTest, PairsBecomeQtNameFilters) {
  struct Case {
    const char* filter;
    const char* names;
    const char* suffix;
  };
  // The closing bars are optional, "*.*" becomes Qt's "*", and the suffix comes from the first
  // pattern of the first pair; a catch-all gives none.
  for (Case c : {Case{"Models (*.mod)|*.mod|All files (*.*)|*.*||", "Models (*.mod);;All files (*)", "mod"},
                 Case{"Data|*.dat;*.all|", "Data (*.dat *.all)", "dat"},
                 Case{"All files (*.*)|*.*", "All files (*)", ""}, Case{"", "", ""}}) {
    EXPECT_EQ(QtFileFilter(c.filter).toStdString(), c.names) << c.filter;
    EXPECT_EQ(DefaultSuffix(c.filter).toStdString(), c.suffix) << c.filter;
  }
}

TEST(FileFilterTest, FilesAreOfTheTypeTheFilterNames) {
  struct Case {
    const char* filter;
    const char* file;
    const char* type;
  };
  const char* models = "Models (*.mod)|*.mod|All Files (*.*)|*.*||";
  // Matching ignores case. A file that only the catch-all covers is a plain "File", not one of
  // "All Files".
  for (Case c : {Case{models, "two-state-channel.mod", "Models"}, Case{models, "OLD.MOD", "Models"},
                 Case{models, "two-state-channel.par", "File"}, Case{"Data|*.dat;*.all|Text|*.txt|", "a.all", "Data"},
                 Case{"Data|*.dat;*.all|Text|*.txt|", "a.txt", "Text"}, Case{"", "a.mod", "File"}}) {
    // The path does not exist, so the name alone must decide.
    EXPECT_EQ(FilterFileTypes(c.filter).type(QFileInfo(QString("/nowhere/") + c.file)).toStdString(), c.type)
        << c.filter << " " << c.file;
  }
  // A folder keeps a type of its own.
  EXPECT_NE(FilterFileTypes(models).type(QFileInfo(QDir::tempPath())), "File");
}
