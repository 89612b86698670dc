#pragma once

namespace reelkeep {

class FinalCutProBridge;
class Settings;

// The "-autosave" job: asks Final Cut Pro to save every watched project it has open. It copies
// nothing itself; the saves reach the version store through the watcher job and the processing
// pass.
class Autosave {
public:
    Autosave(const Settings& settingsFile, FinalCutProBridge& finalCutPro)
        : m_settingsFile(settingsFile), m_finalCutPro(finalCutPro)
    {
    }

    void autosave();

private:
    const Settings& m_settingsFile;
    FinalCutProBridge& m_finalCutPro;
};

} // namespace reelkeep
