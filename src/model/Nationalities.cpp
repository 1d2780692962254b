/*
 * Turns the country codes of the feeds into names to show, through one fixed table.
 */
#include "model/Nationalities.h"

#include <QHash>

namespace fq::Nationalities {

// The lookup is exact and case-sensitive: "GER" gives "Germany", while "ger" is not found and
// comes back as "ger". An empty code comes back empty. The table is built on the first call and
// only read afterwards. Several codes may share a name, as "TPE" and "TWN" do, so a name does not
// lead back to one code. A code listed twice would keep only one of its names.
QString nationalityForCode(const QString& code)
{
    // Feeds use more than one code for several countries.
    static const QHash<QString, QString> names{
        {"AFS", "South Africa"},   {"AHO", "Netherlands Antilles"},
        {"ARG", "Argentina"},      {"AUS", "Australia"},
        {"AUT", "Austria"},        {"BEL", "Belgium"},
        {"BLR", "Belarus"},        {"BRA", "Brazil"},
        {"CAN", "Canada"},         {"CHN", "China"},
        {"COL", "Colombia"},       {"CRC", "Costa Rica"},
        {"CRO", "Croatia"},        {"CUB", "Cuba"},
        {"CZE", "Czech Republic"}, {"DEN", "Denmark"},
        {"ECU", "Ecuador"},        {"ERI", "Etria"},
        {"ESP", "Spain"},          {"EST", "Estonia"},
        {"FIN", "Finland"},        {"FRA", "France"},
        {"GBR", "Great Britain"},  {"GER", "Germany"},
        {"GRB", "Great Britain"},  {"HKG", "Hong Kong"},
        {"IRE", "Ireland"},        {"IRI", "Iran"},
        {"IRL", "Ireland"},        {"ISR", "Israel"},
        {"ITA", "Italy"},          {"JPN", "Japan"},
        {"KAZ", "Kazakhstan"},     {"KOR", "South Korea"},
        {"LAT", "Latvia"},         {"LTU", "Lithuania"},
        {"LUX", "Luxembourg"},     {"MAS", "Malaysia"},
        {"MDA", "Moldova"},        {"MEX", "Mexico"},
        {"MOL", "Moldova"},        {"NAM", "Nambia"},
        {"NED", "Netherlands"},    {"NOR", "Norway"},
        {"NZL", "New Zealand"},    {"POL", "Poland"},
        {"POR", "Portugal"},       {"ROM", "Romania"},
        {"RSA", "South Africa"},   {"RUS", "Russia"},
        {"RWA", "Rowanda"},        {"SER", "Serbia"},
        {"SLO", "Slovenia"},       {"SPA", "Spain"},
        {"SUI", "Switzerland"},    {"SVK", "Slovakia"},
        {"SWE", "Sweden"},         {"SWI", "Switzerland"},
        {"TPE", "Taiwan"},         {"TWN", "Taiwan"},
        {"UKR", "Ukrain"},         {"URU", "Uruguay"},
        {"USA", "United States"},  {"VEN", "Venezuela"},
    };
    // The second argument is the fallback, so a caller cannot tell an unknown code from a name
    // except by comparing it with the code.
    return names.value(code, code);
}

} // namespace fq::Nationalities
