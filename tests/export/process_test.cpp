// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTemporaryDir>
#include <string>
#include <vector>

#include "support/export_process.h"
#include "support/files.h"
#include "support/qstring_print.h"

namespace kalderino {
namespace {

// The commands that write a file, each with an output name of its own kind.
const std::vector<QStringList> kFileCommands = {
    {"picture", "--view", "function", "--function", "1", "--alpha", "90", "--output", "out.png"},
    {"sweep", "--function", "2", "--output", "out.svg"},
    {"sweep", "--function", "1", "--output", "out.csv"},
    {"sound", "--function", "1", "--alpha", "90", "--n", "5", "--seconds", "1", "--output",
     "out.wav"},
};

QString output_of(const QStringList& args) { return args.last(); }

TEST(Output, AReadOnlyFileIsKeptUnlessForced) {
  for (const QStringList& args : kFileCommands) {
    SCOPED_TRACE(args.join(' ').toStdString());
    QTemporaryDir folder;
    const QString target = folder.filePath(output_of(args));
    put_file(target, "kept on purpose");
    ASSERT_EQ(chmod(QFile::encodeName(target).constData(), 0444), 0);

    ExportRun r = run_export(args, {.folder = folder.path().toStdString()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "kalderino-export: cannot write '" + output_of(args) +
                         "': file is read-only; --force replaces it\n");
    EXPECT_EQ(contents(target), "kept on purpose");
    EXPECT_EQ(entries(folder.path()), QStringList{output_of(args)});

    r = run_export(args + QStringList{"--force"}, {.folder = folder.path().toStdString()});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_NE(contents(target), "kept on purpose");
    struct stat replaced {};
    ASSERT_EQ(stat(QFile::encodeName(target).constData(), &replaced), 0);
    EXPECT_EQ(replaced.st_mode & 0777, 0444U);
    EXPECT_EQ(entries(folder.path()), QStringList{output_of(args)});
  }
}

}  // namespace
}  // namespace kalderino
