/*
 * Checks how LoaderBase fills $NAME$ placeholders in a template and what reset() clears. The
 * fixture builds one tour and one stage; a test hands the tour to the loader with setTour() before
 * the stage functions that take no tour can fill anything. Placeholders that a function has no
 * value for stay in the text.
 */
#include "model/LoaderBase.h"

#include "model/Tour.h"
#include "support/Fixture.h"

namespace fq::test {
namespace {

class LoaderBaseTest : public Fixture<> {
protected:
    LoaderBaseTest()
    {
        tour->tour_id = 12000000;
        stage->stage_id = 34;
        stage->number = "3b";
    }

    // $TOUR_ID$ stands twice so that replacing the first occurrence alone would fail.
    const QString text = "$TOUR_ID$/$STAGE_NUMBER$/$STAGE_ID$/$INDEX$/$TOUR_ID$";
    const TourPtr tour = std::make_shared<Tour>();
    const StagePtr stage = std::make_shared<Stagey>(tour);
    LoaderBase loader;
};

TEST_F(LoaderBaseTest, EachFunctionFillsItsOwnPlaceholders)
{
    loader.setTour(tour);

    EXPECT_EQ(loader.stringFromTemplateAndTourID(text, 5), "5/$STAGE_NUMBER$/$STAGE_ID$/$INDEX$/5");
    EXPECT_EQ(loader.stringFromTemplateAndTour(text, tour),
              "12000000/$STAGE_NUMBER$/$STAGE_ID$/$INDEX$/12000000");
    EXPECT_EQ(loader.stringFromTemplateAndStage(text, stage), "12000000/3b/34/$INDEX$/12000000");
    // The id passed in wins over the loader's own tour: 5, not 12000000.
    EXPECT_EQ(loader.stringFromTemplateAndTourIDAndStage(text, 5, stage), "5/3b/34/$INDEX$/5");
    EXPECT_EQ(loader.stringFromTemplateAndTourAndStageAndIndexAndLength(text, tour, stage, 7, 4),
              "12000000/3b/34/0007/12000000");
}

TEST_F(LoaderBaseTest, AMissingRaceOrStageLeavesTheWholeTemplate)
{
    EXPECT_EQ(loader.stringFromTemplateAndTour(text, nullptr), text);
    for (const auto& [someTour, someStage] : {std::pair{tour, StagePtr()}, {TourPtr(), stage}}) {
        loader.setTour(someTour);
        EXPECT_EQ(loader.stringFromTemplateAndTourAndStage(text, someTour, someStage), text);
        EXPECT_EQ(loader.stringFromTemplateAndStage(text, someStage), text);
        // Even with an id and a stage given, a loader without a tour fills nothing.
        EXPECT_EQ(loader.stringFromTemplateAndTourIDAndStage(text, 5, someStage), text);
        EXPECT_EQ(loader.stringFromTemplateAndTourAndStageAndIndexAndLength(text, someTour, someStage, 7, 4),
                  text);
    }
}

TEST_F(LoaderBaseTest, ResetForgetsAllButTheDelays)
{
    loader.setTour(tour);
    loader.template_ = text;
    loader.delay = 15;
    loader.maxDelay = 120;
    // Leaves a request open for reset() to close.
    loader.loadString(Server);

    loader.reset();

    EXPECT_EQ(loader.tour(), nullptr);
    EXPECT_EQ(loader.template_, "");
    EXPECT_EQ(http.openRequests(), 0);
    EXPECT_EQ(loader.delay, 15);
    EXPECT_EQ(loader.maxDelay, 120);
}

} // namespace
} // namespace fq::test
