/*
 * Builds a course by hand from legs laid end to end, filling in segments, route, bounds and length
 * without a file or a server.
 */
#pragma once

#include "model/course/Course.h"

namespace fq::test {

struct TestLeg {
    QString type;
    double miles;
    double fromFeet;
    double toFeet;
};

/// Gives the course straight legs whose distances are exact, so that tests can name pixels.
inline void layOut(Course& course, const std::vector<TestLeg>& legs)
{
    course.clearCourseSegments();
    const auto whole = std::make_shared<Route>();
    course.routeSegment = std::make_shared<CourseSegment>();
    double distance = 0;
    for (const auto& [type, miles, fromFeet, toFeet] : legs) {
        const auto leg = course.segments.emplace_back(std::make_shared<CourseSegment>());
        leg->type = type;
        leg->length = miles;
        // Segments share their end points with the route, and neighbouring legs each bring a point
        // at the same distance.
        leg->start = whole->emplace_back(std::make_shared<CoursePoint>(1, 1, fromFeet, distance));
        distance += miles;
        leg->finish = whole->emplace_back(std::make_shared<CoursePoint>(1, 1, toFeet, distance));
    }
    course.routeSegment->bounds->addGpsPoints(*whole);
    course.length = distance;
    // Comes last, so that whoever answers to a new route finds the rest in place.
    course.setRoute(whole);
}

} // namespace fq::test
