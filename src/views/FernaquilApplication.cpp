/*
 * Names the splash picture for each aspect, sets the start-up scaling, and copies the bundled data
 * to storage.
 */
#include "views/FernaquilApplication.h"

#include "platform/Folders.h"
#include "utilities/general/FileUtils.h"

fq::StartUpSettings fernaquil::startUpSettings(double runtimeDPI)
{
    // The pictures are drawings, so one for each aspect serves every density.
    const auto splashImage = [](const QString& aspect, double, double) {
        return QString("splash_" + aspect);
    };
    return {.splashPicture = splashImage, .scaleMode = "letterbox", .runtimeDPI = runtimeDPI};
}

bool fernaquil::dumpFiles()
{
    bool copied = true;
    // The copy stands left of &&, so a failed path still lets the later ones be copied.
    for (const QString& path : {QStringLiteral("xml"), fq::Folders::ExtraTabsFile, fq::Folders::ExtrasFolder})
        copied = fq::FileUtils::copyFileFromAppToStorage(path) && copied;
    return copied;
}
