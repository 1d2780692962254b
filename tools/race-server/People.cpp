/*
 * Makes up people and teams by arithmetic on fixed lists of name parts. person() turns a crowd and
 * an index into one number and reads the whole name off it, so nothing has to be remembered to
 * avoid repeats. inventTeams() fills six teams with people of crowd 0 and draws their nations and
 * time gaps from chance().
 */
#include "race-server/People.h"

#include "race-server/Chance.h"

#include <array>
#include <cmath>
#include <numeric>

namespace fq::demo {
namespace {

// Must stay above the highest crowd number passed to person(), or two crowds would share numbers
// and so names.
constexpr int Crowds = 4;

constexpr std::array Stems{"ASH",    "BRAM",  "CORL",     "DUN",     "ELM",  "FALK", "GAR", "HOL",  "IVER",
                           "JARN",   "KEST",  "LUND",     "MÖR",     "NOR",  "OAK",  "PEN", "QUIL", "RAV",
                           "SÖL",    "THORN", "ULV",      "VAN HAL", "WIN",  "YAR",  "ZEL", "BÉL",  "CAR",
                           "DE MAR", "EST",   "FEN",      "GRIM",    "HART", "KIL",  "LOV", "MAD",  "O'DAR",
                           "PRES",   "ROS",   "LEE-STAN", "TAL",     "WEX"};
constexpr std::array Endings{"BECK",    "COMBE", "DALE",  "ETTI", "FORTH", "GREN",  "HOLM",  "INI",
                             "KAMP",    "LEIGH", "MERE",  "NESS", "OVIC",  "QUIST", "RIDGE", "STEAD",
                             "THWAITE", "UND",   "VIK",   "WICK", "ANO",   "BURN",  "CROFT", "EAU",
                             "FELD",    "GATE",  "HURST", "ISKI", "MONT"};
// Women's names at the even places, men's at the odd ones.
constexpr std::array FirstNames{
    "Alma",  "Bruno",  "Chloé", "Dario",  "Edith", "Felix",  "Greta",     "Hugo",  "Inés",  "Jean-Luc",
    "Kaia",  "Lars",   "Maren", "Nico",   "Odile", "Pablo",  "Quinn",     "René",  "Signe", "Tomás",
    "Uma",   "Viktor", "Willa", "Xavier", "Yara",  "Zane",   "Anne-Lise", "Björn", "Cora",  "Desmond",
    "Elena", "Finn",   "Gwen",  "Henrik", "Imani", "Jonah",  "Keiko",     "Liam",  "Mira",  "Noah",
    "Petra", "Omar",   "Rosa",  "Samuel", "Tess",  "Wesley", "Zoë"};

// Stepping through lists of coprime lengths together meets every combination once before any comes again.
constexpr std::size_t Combinations = Stems.size() * Endings.size() * FirstNames.size();
// With 41 stems, 29 endings and 47 first names there are 55,883 combinations. Lists whose lengths
// share a factor would repeat sooner, and the build stops here.
static_assert(std::lcm(std::lcm(Stems.size(), Endings.size()), FirstNames.size()) == Combinations);

} // namespace

Person person(int crowd, int index)
{
    // Crowds take turns: crowd 1, index 2 gives 9, hence "JARNLEIGH Jean-Luc", and no other pair
    // with a crowd below four gives 9.
    const std::size_t n = static_cast<std::size_t>(index) * Crowds + crowd;
    const std::size_t first = n % FirstNames.size();
    QString name =
        QString(Stems.at(n % Stems.size())) + Endings.at(n % Endings.size()) + ' ' + FirstNames.at(first);
    // Past the last combination the round number is spelt out in further first names, as digits in
    // base 47. Round 1 adds "Bruno", round 47 adds "Alma Bruno".
    for (std::size_t round = n / Combinations; round > 0; round /= FirstNames.size())
        name += QString(' ') + FirstNames.at(round % FirstNames.size());
    // The place in the list decides, not n: the list has an odd length, so their parities part
    // after one pass.
    return {name, first % 2 == 0};
}

std::vector<Team> inventTeams()
{
    constexpr int RidersPerTeam = 6;
    constexpr std::array Nations{"USA", "CAN", "BEL", "ITA", "FRA", "NED", "AUS", "ESP", "GBR", "NOR"};
    std::vector<Team> teams{
        {"Aspenglow Racing", "ASP", "USA", {}},    {"Brightwater Cycling", "BRW", "CAN", {}},
        {"Kasseien Collectief", "KAS", "BEL", {}}, {"Squadra Tornante", "TOR", "ITA", {}},
        {"Équipe Mistral Bleu", "MIS", "FRA", {}}, {"Polder & Wind", "PLW", "NED", {}}};
    int count = 0;
    for (Team& team : teams) {
        for (int place = 1; place <= RidersPerTeam; ++place, ++count) {
            // The draw must stay below 1, or at() throws.
            const char* nation = Nations.at(static_cast<std::size_t>(chance(20, count, 0) * Nations.size()));
            // Bibs leave a gap between teams: the second team's second rider has count 7 and gets
            // 10 * 1 + 2 = 12. Riders at odd places take the team's own nationality.
            team.riders.push_back({person(0, count).name, 10 * (count / RidersPerTeam) + place,
                                   place % 2 == 1 ? team.nationality : nation,
                                   std::floor(200 * place * chance(21, count, 0))});
        }
    }
    return teams;
}

} // namespace fq::demo
