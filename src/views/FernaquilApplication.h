#pragma once

#include "components/BetterPreloader.h"
#include "views/ApplicationBaseView.h"

/// This product's shell: its pictures, and the data that it ships with.
class fernaquil : public fq::ApplicationBaseView {
public:
    static fq::StartUpSettings startUpSettings(double runtimeDPI);

    QString imageForUpperRight() const override { return "logo"; }

protected:
    bool dumpFiles() override;
};
