// The progress, energy and coins in the automation `state` snapshot.
#pragma once

namespace game {
// "save": the record as the save file would hold it; "energy": {count, interval, isRunning};
// "coins": the balance. Each is null until the progress is loaded.
void RegisterProgressAutomation();
}
