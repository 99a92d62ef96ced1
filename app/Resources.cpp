#include "app/Resources.h"

#include <QImageReader>
#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitOnce() { Q_INIT_RESOURCE(plektrix); }

void InitPlektrixResources() {
  static const bool done = (InitOnce(), true);
  (void)done;
}

std::future<QHash<QString, QImage>> DecodePngsAsync(const QStringList& paths) {
  InitPlektrixResources();
  return std::async(std::launch::async, [paths] {
    QHash<QString, QImage> images;
    for (const QString& path : paths) {
      // Naming the format spares asking every image plug-in about the file.
      QImageReader reader(path, "png");
      reader.setAutoDetectImageFormat(false);
      const QImage image = reader.read();
      if (!image.isNull()) images.insert(path, image);
    }
    return images;
  });
}
