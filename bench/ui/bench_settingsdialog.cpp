// The preferences dialog (two font boxes among its seven pages): construction with the stored
// values loaded, to its first paint.

#include "bench/ui/uibenchharness.h"
#include "platform/settingskeys.h"
#include "ui/shell/settingsdialog.h"

#include <QElapsedTimer>

using namespace vexalo;

namespace {

void BM_SettingsDialogOpen(benchmark::State& state)
{
    {
        QSettings s = openSettings();
        s.setValue(settingkeys::textFontFamily.key(), QStringLiteral("Consolas"));
        s.setValue(settingkeys::folderFontFamily.key(), QStringLiteral("Segoe UI"));
    }
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        SettingsDialog dialog;
        uibench::showAndPaint(&dialog);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
    uibench::reportPeakMemory(state);
}

} // namespace

BENCHMARK(BM_SettingsDialogOpen)->UseManualTime()->Unit(benchmark::kMillisecond);
