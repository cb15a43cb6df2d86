// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <dirent.h>
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstring>
#include <string>
#include <vector>

// What the tests of the file writers (snapshot, exporter) put into folders and find there.
namespace kalderino {

inline void put_file(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// A marker rather than nothing, so that a missing file never passes for an empty one.
inline QByteArray contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Every entry by name, hidden ones, FIFOs and sockets too.
inline QStringList entries(const QDir& folder) {
  return folder.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                          QDir::Name);
}

// The names as the bytes they are, which QDir would decode.
inline std::vector<std::string> raw_entries(const QString& folder) {
  std::vector<std::string> names;
  DIR* d = opendir(QFile::encodeName(folder).constData());
  while (const dirent* e = readdir(d))
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
      names.emplace_back(e->d_name);
  closedir(d);
  return names;
}

}  // namespace kalderino
