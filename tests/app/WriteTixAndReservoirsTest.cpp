#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/CTrellisoriaView.h"
#include "app/Commands.h"
#include "core/model/Model.h"
#include "protocols/RunFrame.h"
#include "tests/app/AppFixture.h"
#include "tests/app/ExampleModels.h"
#include "tests/app/ImagePixels.h"
#include "tests/runs/TableRows.h"

namespace {
using WriteTixAndReservoirs = AppFixture;
}  // namespace

TEST_F(WriteTixAndReservoirs, CtrlWWritesTheTixFileOfTheDefaultProtocol) {
  ASSERT_TRUE(Start());
  ASSERT_NE(Documents().OpenDocumentFile(ExamplesFolder() + "/two-state-channel.mod"), nullptr);
  const std::string out = Scratch("channel.dat");
  host->saveAnswers.push_back(out);
  QApplication::setActiveWindow(&Frame());
  CTrellisoriaView* view = Frame().GetPlotView();
  view->setFocus();
  QTest::keyClick(view, Qt::Key_W, Qt::ControlModifier);
  EXPECT_TRUE(host->boxes.empty());
  ASSERT_EQ(host->fileDialogs.size(), 1u);
  EXPECT_EQ(host->fileDialogs[0].initialName, ExamplesFolder() + "/two-state-channel.dat");
  // 5 ms holding and two pulses of 10 ms by 0.1 ms: 250 samples after a header of 862 bytes.
  const std::string bytes = ReadBytes(out);
  ASSERT_EQ(bytes.size(), 1362u);
  EXPECT_EQ(bytes.substr(0, 4), std::string("2.0\0", 4));
  std::int32_t count = 0;
  std::memcpy(&count, bytes.data() + 358, sizeof count);
  EXPECT_EQ(count, 250);
  int largest = 0;
  for (std::size_t at = 862; at < bytes.size(); at += 2) {
    std::int16_t sample = 0;
    std::memcpy(&sample, bytes.data() + at, sizeof sample);
    largest = std::max(largest, std::abs(static_cast<int>(sample)));
  }
  EXPECT_EQ(largest, 8000);
}

TEST_F(WriteTixAndReservoirs, TheReservoirRunDrawsItsPanelsAndExportsItsSteps) {
  ASSERT_TRUE(Start());
  CTrellisoriaDoc* doc = Documents().OpenDocumentFile(ExamplesFolder() + "/five-state-receptor.mod");
  ASSERT_NE(doc, nullptr);
  // The agonist A[0] is the outside of reservoir 0, which exchanges it with
  // an inside volume of the same size through A[20] (A[21] - A[0]).
  Model& model = doc->DocModel();
  Reservoir& r = model.Reservoirs[0];
  r.Use = r.ShowInside = r.ShowOutside = r.ShowFlux = 1;
  r.InsideIndex = 21;
  r.OutsideIndex = 0;
  r.InitialInside = 0.0;
  r.InitialOutside = 10.0;
  r.FluxString = "A[20]*(A[21]-A[0])";
  model.A[20] = 0.2;
  model.InternalVolume = model.ExternalVolume = 1.0;
  model.ReservoirOption = 1;
  Params& s = Frame().Runs().Settings;
  s.t0 = 10.0;
  s.dt = 0.1;
  s.NChannels = 1;

  ASSERT_TRUE(Frame().Dispatch(Cmd::CalculateReservoirs));
  EXPECT_TRUE(host->boxes.empty()) << BoxTexts().front();
  const QImage& image = Frame().GetPlotView()->Image();
  // Inside in dark blue, outside in light blue, the flux in blue, the current in black.
  for (QRgb colour : {qRgb(0, 0, 153), qRgb(136, 192, 255), qRgb(0, 0, 255)})
    EXPECT_GT(CountPixels(image, colour), 100) << std::hex << colour;

  ASSERT_TRUE(Frame().Dispatch(Cmd::ExportReservoirsToClipboard));
  ASSERT_EQ(host->clipboardWrites.size(), 1u);
  const auto rows = TableRows(host->clipboardWrites[0]);
  ASSERT_EQ(rows.size(), 100u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ASSERT_EQ(rows[i].size(), 5u) << i;
    EXPECT_NEAR(rows[i][0], 0.1 * i, 1e-9);
    // Equal volumes: the sum stays 10 and the difference decays at 2 x 0.2.
    EXPECT_NEAR(rows[i][1] + rows[i][2], 10.0, 1e-6) << i;
    EXPECT_NEAR(rows[i][2] - rows[i][1], 10.0 * std::exp(-0.4 * 0.1 * (i + 1)), 1e-5) << i;
    EXPECT_LT(rows[i][3], 0.0) << i;
    EXPECT_NEAR(rows[i][4], 0.2 * (rows[i][1] - rows[i][2]), 1e-6) << i;
  }

  // Replot draws the store again over a cleared window.
  ASSERT_TRUE(Frame().Dispatch(Cmd::Clear));
  EXPECT_EQ(CountPixels(Frame().GetPlotView()->Image(), qRgb(0, 0, 153)), 0);
  ASSERT_TRUE(Frame().Dispatch(Cmd::ReplotReservoirs));
  EXPECT_GT(CountPixels(Frame().GetPlotView()->Image(), qRgb(0, 0, 153)), 100);
}
