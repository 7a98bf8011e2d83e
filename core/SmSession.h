#pragma once
// One simulation set-up: production levels, crop, weather, nutrients, soil, soil water and
// reruns, with the file manager that names every file of the session.
#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>

#include "core/SmCrop.h"
#include "core/SmFileManager.h"
#include "core/SmGeneral.h"
#include "core/SmHydrology.h"
#include "core/SmNutrients.h"
#include "core/SmSoil.h"
#include "core/SmWeather.h"
#include "reruns/SmRerun.h"

class IRunLauncher;

class TSmSession {
public:
    // The components take their ranges from VariableTable, which must be loaded first.
    // execDir is the program's folder (made current by the file manager).
    explicit TSmSession(const std::string& execDir);
    virtual ~TSmSession() = default;
    TSmSession(const TSmSession&) = delete;
    TSmSession& operator=(const TSmSession&) = delete;

    TSmFileManager FileManager;
    TSmGeneral General;
    TSmCrop Crop;
    TSmWeather Weather;
    TSmNutrients Nutrients;
    TSmSoil Soil;
    TSmHydrology Hydrology;
    TSmRerun Rerun;

    // Back to the working session with default values.
    void Reset();
    // Bounds the maximum moisture by SMW and SM0 of the selected soil file. Throws ESmError
    // "'<file>' not found!" when there is no such file, changing nothing.
    void SetMinMaxSMLIM();
    // Writes the timer, site, run options and rerun files under the busy cursor. The reruns
    // are validated first, so a refused value replaces no file; each file is replaced whole.
    // The first error ends the sequence and propagates.
    void WriteInputFiles();
    // Loads a saved session (or the working one) without resetting values first. False when a
    // file was missing or could not be read by position (each is reported as it is met).
    bool Read(const std::string& SesFile);
    // Writes the run script and starts it (run/). Throws ESmError when the run options file or
    // the model is missing or the script cannot be started; returns the script's process.
    pid_t Run(IRunLauncher& launcher, const std::string& programPath) const;
    // The full name of the file that holds the defaults of a file group; empty for others.
    std::string GetFileNameType(std::string_view FileType) const;

protected:
    // The steps of WriteInputFiles and Read, one writer and one reader per input file
    // (modelio/); virtual so that a test can make one of them fail. A reader gives false when
    // its file is missing or its keys are out of place.
    virtual void WriteTimerFile();
    virtual void WriteSiteFile();
    virtual void WriteRunOptionsFile();
    virtual void WriteRerunFile();
    virtual bool ReadRunOptionsFile();
    virtual bool ReadTimerFile();
    virtual bool ReadSiteFile();
    virtual bool ReadRerunFile();

private:
    bool CheckSessionFiles(const std::string& SesFile);
};

// The program's one session, created at start-up after the variable table. Tests create
// and drop their own.
extern std::unique_ptr<TSmSession> CurrentSession;
