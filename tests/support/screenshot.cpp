/*
 * Saves a window's grab as a PNG under SCREENSHOT_DIR and checks that the saved file reads back
 * showing several colours.
 */
#include "tests/support/screenshot.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMainWindow>
#include <QPixmap>
#include <QSet>
#include <QWidget>

#include "platform/forms/application.h"
#include "platform/forms/form.h"

#ifndef SCREENSHOT_DIR
#error SCREENSHOT_DIR must name the folder for the screenshots
#endif

std::string ScreenshotPath(const std::string& name) {
  // Pictures taken on X11 go beside the offscreen ones, into a folder of their own.
  const QString folder = QString(SCREENSHOT_DIR) + (QGuiApplication::platformName() == "xcb" ? "/xcb" : "");
  QDir().mkpath(folder);
  return (folder + "/" + QString::fromStdString(name) + ".png").toStdString();
}

void SaveScreenshot(TForm& form, const std::string& name) { SaveScreenshot(*form.Window(), name); }

void SaveScreenshot(QWidget& window, const std::string& name) {
  // Pending messages are handled first, but only when an Application exists.
  if (Application != nullptr) Application->ProcessMessages();
  const QImage image = window.grab().toImage();
  const QString path = QString::fromStdString(ScreenshotPath(name));
  QFile::remove(path);
  ASSERT_TRUE(image.save(path)) << path.toStdString();
  // Reads the file back so the check covers what was written, not the grab in memory.
  const QImage saved(path);
  ASSERT_FALSE(saved.isNull()) << path.toStdString();
  // Every second pixel in both directions is sampled: a 200x100 image gives 100x50 = 5000 samples,
  // and more than 8 distinct colours counts as not blank.
  QSet<QRgb> colours;
  for (int y = 0; y < saved.height(); y += 2)
    for (int x = 0; x < saved.width(); x += 2) colours.insert(saved.pixel(x, y));
  EXPECT_GT(colours.size(), 8) << name << " looks blank";
}
