// quillmere: the desktop program.
#include <QApplication>

#include "model/Random.h"
#include "run/RunLog.h"
#include "ui/ChartWindows.h"
#include "ui/frmProperty.h"

int main(int argc, char** argv) {
  using namespace quillmere;
  // Created or emptied at start, before any window exists.
  RunLog runLog;
  QApplication application(argc, argv);
  Random rng;           // one generator for the whole program start; never seeded
  ChartWindows charts;  // hidden until Setup
  TForm1 Form1(runLog, rng, charts);
  Form1.show();
  return application.exec();
}
