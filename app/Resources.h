#pragma once
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>
#include <future>

// The pictures (buttons, icon, splash) are compiled into the static app
// library, whose resource initialiser the linker would otherwise drop; every
// user of them calls this first. Calling it again does nothing.
void InitPlektrixResources();

// Decodes our own PNG pictures on a worker thread, so that the window can be
// built meanwhile. A picture that cannot be read is missing from the result.
std::future<QHash<QString, QImage>> DecodePngsAsync(const QStringList& paths);
