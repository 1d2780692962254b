#include "views/FernaquilApplication.h"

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
    for (const char* path : {"xml", "extra_tabs.xml", "extras"})
        copied = fq::FileUtils::copyFileFromAppToStorage(path) && copied;
    return copied;
}
