/*
 * Builds the people, items and save-slot states of the demo world from a seed and the tables
 * below. cast() makes the officers, and slotWorld() takes that cast, works out the forces of the
 * slot's year and gives out cities, roles, careers, items, relations and children. Later steps
 * read what earlier ones stored, so their order matters. The numbers come from separate Rng
 * streams: the same slot and seed give the same world, but a draw added, dropped or moved changes
 * what later draws of that stream give. Officer numbers count from 0 and city numbers from 1.
 */
#include "tools/demo_world.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <iterator>

namespace demo::world {

// This is SplitMix64. The state only moves on by a fixed odd step and the mixing works on a copy,
// so even a zero state leads to well-spread numbers. The result is bits 16 to 47 of the mixed
// value.
quint32 Rng::next() {
    m_state += 0x9E3779B97F4A7C15ull;
    quint64 z = m_state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return quint32((z ^ (z >> 31)) >> 16);
}

// Both ends are included: range(1, 50) adds 0..49 to 1. high must not be below low; with high =
// low - 1 the span is 0 and the remainder divides by zero.
int Rng::range(int low, int high) {
    return low + int(next() % quint32(high - low + 1));
}

// Keeps the draws for one purpose apart from those for another: cast() uses streams 1 to 3,
// items() stream 4 and slotWorld() 100 plus the slot number. Two stream numbers give two different
// start states for the same seed.
quint64 streamSeed(quint32 seed, quint32 stream) {
    return (quint64(seed) << 32) ^ (quint64(stream) * 0x2545F491ull);
}

// Mixes a number without any state, so the same input gives the same answer whenever it is asked.
// That lets the sex of a face be worked out without building a cast. Zero stays zero, which is why
// the callers add a constant first.
quint32 hash(quint32 value) {
    value ^= value >> 16;
    value *= 0x7FEB352Du;
    value ^= value >> 15;
    value *= 0x846CA68Bu;
    value ^= value >> 16;
    return value;
}

// An unnamed person gives an empty string. The space is added only when there is a courtesy name,
// as in "조조 맹덕", so "전위" has none at its end.
QString Person::displayName() const {
    if (!named()) return {};
    return courtesy.isEmpty() ? surname + given : surname + given + QLatin1Char(' ') + courtesy;
}

// ---------------------------------------------------------------------------------------------------------
// Cities: historical Chinese cities in Hangul, numbered so that they sit where the map buttons of the
// editor put city c (north at the top, the east coast on the right).

namespace {
// City c is at index c - 1, here and in kCityPlaces, so both tables must keep the same order. The
// capitals and emperorCity() use these numbers too: 18 is 낙양, 20 is 장안 and 16 is 허창.
const char* const kCityNames[kCityCount] = {
    "양평", "북평", "계",   "남피", "평원", "업",   "진양", "하내", "북해", "동래",  //
    "제남", "진류", "낭야", "태산", "소패", "허창", "여남", "낙양", "홍농", "장안",  //
    "천수", "무위", "서량", "하비", "수춘", "여강", "광릉", "건업", "오",   "예장",  //
    "강하", "완",   "신야", "상용", "한중", "양양", "강릉", "장사", "무릉", "계양",  //
    "영릉", "재동", "무도", "강주", "성도", "건녕", "월수", "운남", "남만", "영창",
};

// Where the map shows each city (left, top in twips): forces take the cities nearest to their capital.
const int kCityPlaces[kCityCount][2] = {
    {2880, 30},   {2535, 120},  {2025, 120},  {2190, 315},  {2445, 420},  {2040, 615},  {1695, 330},
    {1725, 585},  {2640, 600},  {2955, 465},  {2295, 720},  {1980, 840},  {2790, 840},  {2580, 825},
    {2415, 1005}, {2100, 1050}, {2295, 1200}, {1650, 855},  {1350, 915},  {1005, 915},  {525, 840},
    {285, 675},   {345, 450},   {3000, 1005}, {2700, 1230}, {2520, 1440}, {2940, 1260}, {3180, 1350},
    {3315, 1560}, {2730, 1710}, {2430, 1725}, {1680, 1080}, {1860, 1245}, {1575, 1350}, {1260, 1230},
    {2100, 1380}, {1770, 1545}, {1995, 1800}, {1515, 1740}, {2040, 2085}, {1620, 2010}, {900, 1155},
    {585, 1095},  {1155, 1455}, {705, 1350},  {855, 1635},  {405, 1605},  {540, 1965},  {45, 1965},
    {300, 2130},
};

// Squared distance, good for comparing but not a length in twips. Cities 1 and 2 differ by 345 and
// -90, which gives 119025 + 8100 = 127125. City numbers start at 1 and are not checked here.
qint64 cityDistance(int a, int b) {
    const qint64 dx = kCityPlaces[a - 1][0] - kCityPlaces[b - 1][0];
    const qint64 dy = kCityPlaces[a - 1][1] - kCityPlaces[b - 1][1];
    return dx * dx + dy * dy;
}
}  // namespace

// A number outside the table is pulled to its nearest end, so 0 gives the first city and too large
// a number the last.
QString cityName(int city) {
    return QString::fromUtf8(kCityNames[qBound(1, city, kCityCount) - 1]);
}

// ---------------------------------------------------------------------------------------------------------
// Forces through the years. A reign names the ruler, the capital and how many cities the force holds.

namespace {
namespace force {
// These values are positions in the list of forceDefs(), not the codes stored in a save.
// slotWorld() compares them with Present::def, so a new force must go at the same place in both
// lists.
enum : int {
    Cao,
    Liu,
    Sun,
    Dong,
    Yuan,
    YuanShu,
    LiuBiao,
    Yi,
    Ma,
    GongsunZan,
    Tao,
    Lu,
    ZhangLu,
    Meng,
    GongsunDu,
    Count
};
}

// Both years belong to the reign. The reigns of one force must not overlap, since slotWorld() adds
// a force for each reign that covers the year. A gap means the force is absent, as for Sun from
// 192 to 194.
struct Reign {
    int from, to, ruler, capital, cities;
};
// The code is what goes into the force entries and the officer records. It differs from the
// position in the list: Dong is at position 3 but has code 5.
struct ForceDef {
    int code;
    QList<Reign> reigns;
};

// Built once, on the first call. The position of a row is its force:: value, and the services in
// kFamous rely on that. The number of cities in a reign is a target that slotWorld() may miss when
// no free city is left.
const QList<ForceDef>& forceDefs() {
    using namespace famous;
    static const QList<ForceDef> defs = {
        {0,
         {{190, 195, CaoCao, 12, 3},
          {196, 203, CaoCao, 16, 6},
          {204, 220, CaoCao, 6, 12},
          {221, 240, CaoPi, 6, 12}}},
        {1,
         {{190, 193, LiuBei, 5, 1},
          {194, 196, LiuBei, 15, 2},
          {197, 200, LiuBei, 17, 2},
          {201, 208, LiuBei, 33, 2},
          {209, 213, LiuBei, 37, 5},
          {214, 235, LiuBei, 45, 9}}},
        {2,
         {{189, 191, SunJian, 38, 2},
          {195, 200, SunCe, 29, 4},
          {201, 208, SunQuan, 29, 6},
          {209, 252, SunQuan, 28, 8}}},
        {5, {{189, 190, DongZhuo, 18, 4}, {191, 192, DongZhuo, 20, 4}}},
        {7, {{189, 191, YuanShao, 4, 3}, {192, 202, YuanShao, 6, 7}}},
        {24, {{189, 192, YuanShu, 32, 3}, {193, 199, YuanShu, 25, 4}}},
        {3, {{190, 208, LiuBiao, 36, 5}}},
        {6, {{189, 193, LiuYan, 45, 5}, {194, 213, LiuZhang, 45, 5}}},
        {10, {{189, 211, MaTeng, 23, 3}, {212, 214, MaChao, 23, 2}}},
        {13, {{189, 199, GongsunZan, 2, 3}}},
        {14, {{189, 194, TaoQian, 24, 3}}},
        {18, {{194, 195, LuBu, 8, 2}, {196, 198, LuBu, 24, 3}}},
        {11, {{191, 215, ZhangLu, 35, 2}}},
        {15, {{189, 240, MengHuo, 49, 3}}},
        {16, {{189, 204, GongsunDu, 1, 2}}},
    };
    return defs;
}

int emperorCity(int year) {
    return year <= 190 ? 18 : year <= 195 ? 20 : 16;
}

// ---------------------------------------------------------------------------------------------------------
// The famous officers: names, years, abilities (무력, 지력, 정치, 매력) and whom they served when.

struct FamousDef {
    const char* surname;
    const char* given;
    const char* courtesy;
    // An officer counts as alive from birth + 16 up to and including the year of death; see alive
    // in slotWorld().
    int birth, death;
    bool female;
    int ability[4];
    quint32 specialties;  // bits of the game's specialty numbers, added to the derived ones
    // The years of a service are included at both ends. Rows with fewer than three services leave
    // the rest unfilled, and cast() drops those.
    Service services[3];
};

// Turns a specialty number into its bit: sp(3) is 8. The numbers used here run from 0 to 25, so
// they fit in 32 bits.
constexpr quint32 sp(int g) {
    return 1u << g;
}
// Last year of a service without a fixed end. It lasts until the officer dies, because slotWorld()
// looks at services only for officers who are alive.
constexpr int kAny = 9999;

// Row n is scenario officer n, and the famous:: constants are used as indexes into this table. A
// row that is inserted or moved without its constant would give one officer another's name,
// services and face.
const FamousDef kFamous[famous::Count] = {
    {"조", "조", "맹덕", 155, 220, false, {72, 91, 94, 96}, sp(2) | sp(11), {{force::Cao, 190, kAny}}},
    {"유", "비", "현덕", 161, 223, false, {75, 74, 78, 99}, sp(3), {{force::Liu, 190, kAny}}},
    {"관", "우", "운장", 162, 219, false, {98, 76, 62, 93}, sp(0) | sp(11), {{force::Liu, 190, kAny}}},
    {"장", "비", "익덕", 167, 221, false, {99, 32, 21, 44}, sp(0) | sp(14), {{force::Liu, 190, kAny}}},
    {"제갈",
     "량",
     "공명",
     181,
     234,
     false,
     {37, 100, 96, 92},
     sp(25) | sp(24) | sp(5) | sp(10),
     {{force::Liu, 207, kAny}}},
    {"조", "운", "자룡", 168, 229, false, {96, 76, 65, 81}, sp(18), {{force::Liu, 191, kAny}}},
    {"손", "견", "문대", 155, 191, false, {93, 72, 70, 88}, sp(0), {{force::Sun, 189, kAny}}},
    {"손", "책", "백부", 175, 200, false, {95, 70, 64, 92}, sp(0) | sp(11), {{force::Sun, 190, kAny}}},
    {"손", "권", "중모", 182, 252, false, {67, 80, 89, 95}, sp(3), {{force::Sun, 196, kAny}}},
    {"주", "유", "공근", 175, 210, false, {71, 96, 86, 93}, sp(20) | sp(2), {{force::Sun, 195, kAny}}},
    {"여",
     "포",
     "봉선",
     161,
     198,
     false,
     {100, 26, 13, 40},
     sp(0) | sp(18),
     {{force::Dong, 189, 192}, {force::Lu, 194, kAny}}},
    {"동", "탁", "중영", 139, 192, false, {87, 70, 18, 45}, sp(18), {{force::Dong, 189, kAny}}},
    {"원", "소", "본초", 154, 202, false, {69, 70, 72, 90}, sp(3), {{force::Yuan, 189, kAny}}},
    {"원", "술", "공로", 155, 199, false, {65, 61, 63, 72}, 0, {{force::YuanShu, 189, kAny}}},
    {"유", "표", "경승", 142, 208, false, {43, 70, 78, 84}, sp(6), {{force::LiuBiao, 190, kAny}}},
    {"유", "장", "계옥", 162, 219, false, {22, 45, 61, 71}, 0, {{force::Yi, 189, kAny}}},
    {"마", "등", "수성", 156, 212, false, {84, 51, 48, 78}, sp(18), {{force::Ma, 189, kAny}}},
    {"마",
     "초",
     "맹기",
     176,
     222,
     false,
     {97, 44, 26, 82},
     sp(18) | sp(0),
     {{force::Ma, 192, 214}, {force::Liu, 215, kAny}}},
    {"공손", "찬", "백규", 152, 199, false, {83, 68, 58, 80}, sp(18), {{force::GongsunZan, 189, kAny}}},
    {"장", "로", "공기", 160, 216, false, {34, 69, 77, 80}, sp(5), {{force::ZhangLu, 191, kAny}}},
    {"하후", "돈", "원양", 157, 220, false, {90, 58, 70, 86}, sp(0), {{force::Cao, 190, kAny}}},
    {"하후", "연", "묘재", 162, 219, false, {91, 54, 55, 72}, sp(18) | sp(21), {{force::Cao, 190, kAny}}},
    {"조", "인", "자효", 168, 223, false, {86, 62, 55, 76}, sp(8), {{force::Cao, 190, kAny}}},
    {"순", "욱", "문약", 163, 212, false, {14, 95, 98, 90}, sp(1) | sp(7), {{force::Cao, 191, kAny}}},
    {"곽", "가", "봉효", 170, 207, false, {15, 98, 84, 81}, sp(2) | sp(23), {{force::Cao, 196, kAny}}},
    {"사마", "의", "중달", 179, 251, false, {63, 98, 93, 87}, sp(2) | sp(13), {{force::Cao, 208, kAny}}},
    {"장",
     "료",
     "문원",
     169,
     222,
     false,
     {93, 78, 58, 84},
     sp(18),
     {{force::Dong, 189, 192}, {force::Lu, 194, 198}, {force::Cao, 199, kAny}}},
    {"허", "저", "중강", 170, 230, false, {96, 36, 20, 58}, sp(0) | sp(9), {{force::Cao, 194, kAny}}},
    {"전", "위", "", 160, 197, false, {97, 35, 19, 53}, sp(0) | sp(9), {{force::Cao, 192, kAny}}},
    {"황",
     "충",
     "한승",
     148,
     220,
     false,
     {93, 60, 52, 75},
     sp(19),
     {{force::LiuBiao, 190, 208}, {force::Liu, 209, kAny}}},
    {"위", "연", "문장", 175, 234, false, {92, 69, 48, 61}, sp(17), {{force::Liu, 209, kAny}}},
    {"방", "통", "사원", 179, 214, false, {34, 97, 85, 69}, sp(2) | sp(15), {{force::Liu, 209, kAny}}},
    {"법",
     "정",
     "효직",
     176,
     220,
     false,
     {47, 94, 82, 58},
     sp(13),
     {{force::Yi, 196, 213}, {force::Liu, 214, kAny}}},
    {"강", "유", "백약", 202, 264, false, {89, 90, 80, 82}, sp(18), {{force::Liu, 228, kAny}}},
    {"노", "숙", "자경", 172, 217, false, {56, 92, 90, 89}, sp(12) | sp(7), {{force::Sun, 200, kAny}}},
    {"여", "몽", "자명", 178, 219, false, {84, 89, 80, 79}, sp(20), {{force::Sun, 195, kAny}}},
    {"육", "손", "백언", 183, 245, false, {69, 96, 87, 90}, sp(2) | sp(20), {{force::Sun, 203, kAny}}},
    {"감",
     "녕",
     "흥패",
     175,
     215,
     false,
     {94, 76, 18, 58},
     sp(20) | sp(0),
     {{force::LiuBiao, 194, 207}, {force::Sun, 208, kAny}}},
    {"태사", "자", "자의", 166, 206, false, {93, 66, 58, 79}, sp(19), {{force::Sun, 196, kAny}}},
    {"황", "개", "공복", 150, 215, false, {83, 67, 64, 72}, sp(20), {{force::Sun, 189, kAny}}},
    {"정", "보", "덕모", 145, 215, false, {79, 74, 79, 83}, sp(20), {{force::Sun, 189, kAny}}},
    {"안", "량", "", 160, 200, false, {93, 35, 31, 47}, sp(0), {{force::Yuan, 189, kAny}}},
    {"문", "추", "", 161, 200, false, {94, 25, 26, 49}, sp(18), {{force::Yuan, 189, kAny}}},
    {"전", "풍", "원호", 150, 200, false, {17, 94, 87, 67}, sp(1), {{force::Yuan, 189, kAny}}},
    {"진",
     "궁",
     "공대",
     160,
     198,
     false,
     {54, 87, 78, 70},
     sp(13),
     {{force::Cao, 191, 193}, {force::Lu, 194, kAny}}},
    {"고", "순", "", 163, 198, false, {86, 55, 45, 57}, sp(17), {{force::Lu, 194, kAny}}},
    {"유", "협", "백화", 181, 234, false, {17, 65, 72, 82}, 0, {}},
    {"맹", "획", "", 180, 240, false, {87, 42, 45, 76}, sp(17), {{force::Meng, 189, kAny}}},
    {"축", "융", "", 182, 240, true, {84, 35, 23, 63}, sp(19), {{force::Meng, 189, kAny}}},
    {"손",
     "상향",
     "",
     190,
     230,
     true,
     {76, 62, 34, 81},
     sp(19),
     {{force::Sun, 205, 208}, {force::Liu, 209, kAny}}},
    {"황", "월영", "", 180, 240, true, {22, 88, 80, 71}, sp(10), {{force::Liu, 208, kAny}}},
    {"견",
     "희",
     "",
     182,
     221,
     true,
     {12, 64, 56, 96},
     sp(3),
     {{force::Yuan, 199, 203}, {force::Cao, 204, kAny}}},
    {"화", "타", "원화", 145, 208, false, {9, 79, 72, 85}, sp(4), {}},
    {"좌", "자", "원방", 156, 250, false, {12, 95, 60, 73}, sp(24) | sp(5), {}},
    {"관", "평", "", 178, 219, false, {80, 68, 60, 72}, sp(17), {{force::Liu, 196, kAny}}},
    {"공손", "도", "승제", 150, 204, false, {75, 60, 70, 70}, sp(9), {{force::GongsunDu, 189, kAny}}},
    {"도", "겸", "공조", 132, 194, false, {55, 58, 72, 76}, sp(7), {{force::Tao, 189, kAny}}},
    {"유", "언", "군랑", 135, 194, false, {37, 72, 77, 80}, 0, {{force::Yi, 189, kAny}}},
    {"조", "비", "자환", 187, 226, false, {71, 78, 80, 82}, sp(12), {{force::Cao, 203, kAny}}},
    {"서",
     "서",
     "원직",
     170,
     234,
     false,
     {65, 93, 84, 82},
     sp(2),
     {{force::Liu, 201, 208}, {force::Cao, 209, kAny}}},
};

// ---------------------------------------------------------------------------------------------------------
// Syllables for the invented officers.

const QStringList& syllables(const char* text) {
    // The key is the address of the text, not its content. That works for the constant word lists
    // below, whose addresses do not change; a buffer filled with new text would get the words of
    // the old one.
    static QHash<const char*, QStringList> cache;
    auto it = cache.find(text);
    if (it == cache.end()) it = cache.insert(text, QString::fromUtf8(text).split(QLatin1Char(' ')));
    return *it;
}

// Words are separated by exactly one space, because syllables() keeps empty parts and a double
// space would add an empty name. Each line of the literal but the last therefore ends in a space.
// A word listed twice, such as 가, is drawn twice as often.
const char* const kSurnames =
    "왕 이 장 유 진 양 조 황 주 오 서 손 마 호 곽 하 고 임 정 송 한 당 풍 우 동 소 채 반 설 노 위 원 엄 여 "
    "전 "
    "두 방 석 요 염 문 등 번 학 심 허 공 경 가 부 혜 종 관 비 순 만 사 범 능 도 초 구 악 안 팽 포 성 신 견 "
    "제 모 육 낙 황 맹 가 단 추";
const char* const kDoubleSurnames = "제갈 사마 하후 공손 태사 황보 상관 구양";
const char* const kGiven =
    "보 충 량 위 진 윤 소 달 의 평 무 호 규 연 통 선 표 상 강 현 준 범 기 훈 광 성 웅 림 순 옥 적 회 태 영 "
    "원 숭 휴 방 화 담 식 패 엄 종 습 건 개 린 창 철 견 찬 흠 정 수 함 녕 앙 흥 제 업 열 치 탁 침 감 교 "
    "반 임 고 덕 복 모 백 승 문 무 홍 안 익 도 석 심 은 빈";
const char* const kFemaleGiven = "씨 화 옥 연 란 영 숙 월 향 미 희 운 주 선 설 혜";
const char* const kCourtesyFirst = "자 문 백 중 원 공 맹 숙 계 덕 효 장 사 유 한 군 언 현 의 영 경 선";
const char* const kCourtesySecond =
    "명 달 화 덕 성 기 평 장 예 초 무 휴 량 지 원 순 경 의 신 재 직 건 위 약 연 룡 충 진 명 흥 보";

// The list must not be empty, since range(0, -1) divides by zero. The result refers to an element
// of the list, so the list has to outlive its use.
template <typename T>
const T& pick(Rng& rng, const QList<T>& list) {
    return list[rng.range(0, int(list.size()) - 1)];
}

// Depends on the officer number alone, not on the seed, so that faceIsFemale() finds the same
// answer for the officer's face as cast() does for the person. A remainder below 6 out of 100
// makes about six in a hundred female.
bool generatedFemale(int key) {
    return hash(quint32(key) * 2654435761u + 17u) % 100 < 6;
}

// Draws whole names until surname and given name together are new, then records the result in
// used. p.female must be set before the call because it selects the word list. Courtesy names may
// repeat, as they are not part of the check.
void inventName(Person& p, Rng& rng, QSet<QString>& used) {
    for (;;) {
        p.surname = rng.chance(4) ? pick(rng, syllables(kDoubleSurnames)) : pick(rng, syllables(kSurnames));
        const QStringList& given = p.female ? syllables(kFemaleGiven) : syllables(kGiven);
        p.given = pick(rng, given);
        // Only men can get a second syllable in the given name.
        if (!p.female && rng.chance(25)) p.given += pick(rng, syllables(kGiven));
        p.courtesy = rng.chance(6)
                         ? QString()
                         : pick(rng, syllables(kCourtesyFirst)) + pick(rng, syllables(kCourtesySecond));
        // The joined text is compared, so two names that split differently but read the same count
        // as one. A rejected name has still used up its draws.
        if (!used.contains(p.surname + p.given)) break;
    }
    used.insert(p.surname + p.given);
}

// Specialties and tactics follow the abilities: warriors charge, strategists burn and confuse.
void deriveSkills(Person& p, Rng& rng) {
    // The four abilities are stored in the order strength, intellect, politics, charm, as in the
    // rows of kFamous.
    const int str = p.ability[0], intel = p.ability[1], pol = p.ability[2], cha = p.ability[3];
    // The chance is drawn only when the condition holds, so the number of draws depends on the
    // abilities. Moving one threshold therefore changes the later draws for this person and for
    // those after them in the stream. Bits are added, so specialties already set stay.
    auto maybe = [&](bool condition, int percent, int g) {
        if (condition && rng.chance(percent)) p.specialties |= sp(g);
    };
    maybe(str >= 85, 70, 0);
    maybe(intel >= 85, 60, 1);
    maybe(intel >= 80, 50, 2);
    maybe(cha >= 85, 60, 3);
    maybe(intel >= 60, 3, 4);
    maybe(intel >= 80, 10, 5);
    maybe(pol >= 70, 40, 6);
    maybe(pol >= 70, 35, 7);
    maybe(pol >= 65, 25, 8);
    maybe(str >= 60, 25, 9);
    maybe(intel >= 75, 10, 10);
    maybe(str >= 80 && cha >= 70, 30, 11);
    maybe(pol >= 70 && cha >= 65, 30, 12);
    maybe(intel >= 80, 25, 13);
    maybe(str >= 75, 15, 14);
    maybe(intel >= 75, 25, 15);
    maybe(intel >= 65, 10, 16);
    maybe(str >= 65, 35, 17);
    maybe(str >= 70, 30, 18);
    maybe(str >= 60, 25, 19);
    maybe(str >= 60, 15, 20);
    maybe(str >= 55, 10, 21);
    maybe(str >= 90 && intel >= 85, 50, 22);
    maybe(intel >= 90, 15, 23);
    maybe(intel >= 93, 20, 24);
    maybe(intel >= 95, 20, 25);

    // One level for every full 6 points above the threshold, from 1 to 6. For 돌격 with its
    // threshold of 65, a strength of 70 gives 1 + 5 / 6 = 1, 93 gives 1 + 28 / 6 = 5, and 99 gives
    // 6.
    auto level = [&](int ability, int threshold) { return qBound(1, 1 + (ability - threshold) / 6, 6); };
    // Tactic numbers start at 1 but the array starts at 0, hence k - 1. A tactic that is not
    // learned keeps the value it had.
    auto learn = [&](int k, bool condition, int percent, int ability, int threshold) {
        if (condition && rng.chance(percent)) p.tactics[k - 1] = quint8(level(ability, threshold));
    };
    learn(1, str >= 65, 90, str, 65);       // 돌격
    learn(2, str >= 75, 70, str, 75);       // 난격
    learn(3, intel >= 70, 70, intel, 70);   // 교란
    learn(4, str >= 70, 50, str, 70);       // 기습
    learn(5, str >= 72, 50, str, 72);       // 창진
    learn(6, str >= 60, 25, str, 60);       // 차현
    learn(7, intel >= 72, 60, intel, 72);   // 불화살
    learn(8, intel >= 80, 40, intel, 80);   // 제사
    learn(9, str >= 60, 45, str, 60);       // 난사
    learn(10, str >= 85, 45, str, 85);      // 질풍
    learn(11, intel >= 82, 35, intel, 82);  // 격류
    learn(12, intel >= 85, 35, intel, 85);  // 열화
    learn(13, intel >= 78, 30, intel, 78);  // 낙석
    learn(14, intel >= 94, 25, intel, 94);  // 요술
    learn(15, str >= 55, 30, str, 55);      // 공성
}

// Needs low at most 85 and high at least 60, or one of the ranges below would be empty. With 30
// and 95 the favoured ability is drawn from 60..95 and the other three from 30..85; with 10 and 70
// they come from 60..70 and 10..70.
void inventAbilities(Person& p, Rng& rng, int low, int high) {
    const int bent = rng.range(0, 3);  // the ability this officer is best at
    for (int i = 0; i < 4; ++i) {
        const int value = i == bent ? rng.range(qMax(low, 60), high) : rng.range(low, qMin(high, 85));
        p.ability[i] = quint8(value);
    }
    for (int i = 0; i < 4; ++i) p.experience[i] = quint8(rng.range(0, 99));
}
}  // namespace

// Spreads the faces so that neighbouring officers do not have neighbouring numbers: officers 0, 1
// and 2 get faces 3, 8 and 13. No face is used twice as long as the number of officers is not a
// multiple of 5.
int scenarioFace(int officer) {
    return (5 * officer + 3) % kScenarioOfficers;
}
// Undoes scenarioFace(). The factor 395 reverses the 5 for 658 officers, because 5 * 395 = 1975 =
// 3 * 658 + 1. Face 53 gives 395 * 50 = 19750, which leaves officer 10. With another number of
// officers the factor has to be worked out again. Adding the count before the remainder keeps
// faces 0..2 from going negative.
int scenarioOfficerOfFace(int face) {
    return (395 * ((face - 3 + kScenarioOfficers) % kScenarioOfficers)) % kScenarioOfficers;
}
// Starts right after 823, the highest number in the 824-entry officer table of slotWorld().
int customFace(int index) {
    return 824 + index;
}

// The one source for the sex of a face. cast() and slotWorld() ask it for custom officers,
// save-only officers and children before naming them, so that name and picture agree. For a
// scenario face it goes back to the officer, since there the person decides.
bool faceIsFemale(int face) {
    if (face < kScenarioOfficers) {
        const int officer = scenarioOfficerOfFace(face);
        return officer < famous::Count ? kFamous[officer].female : generatedFemale(officer);
    }
    const quint32 h = hash(quint32(face) * 31u + 7u) % 100;
    if (face < kFirstSaveOnly) return h < 40;  // children
    return h < 12;
}

// The faces between the scenario officers and the save-only ones. slotWorld() takes the faces of
// children from this range, beginning at 658.
bool faceIsYoung(int face) {
    return face >= kScenarioOfficers && face < kFirstSaveOnly;
}

// Makes the people that the slots share; slotWorld() calls it again with the same seed and gets
// the same ones. Scenario officers, customs and save-only officers each have their own stream, but
// they share the set of used names. The famous come first, so an invented officer cannot take one
// of their names.
Cast cast(quint32 seed) {
    Cast c;
    QSet<QString> used;
    Rng rng(streamSeed(seed, 1));
    for (int n = 0; n < famous::Count; ++n) {
        const FamousDef& d = kFamous[n];
        Person p;
        p.surname = QString::fromUtf8(d.surname);
        p.given = QString::fromUtf8(d.given);
        p.courtesy = QString::fromUtf8(d.courtesy);
        p.birth = d.birth;
        p.death = d.death;
        p.female = d.female;
        for (int i = 0; i < 4; ++i) {
            p.ability[i] = quint8(d.ability[i]);
            p.experience[i] = quint8(rng.range(20, 99));
        }
        deriveSkills(p, rng);
        p.specialties |= d.specialties;
        for (const Service& s : d.services) {
            // Drops the unfilled entries of the table. The force number alone cannot tell them
            // apart, because 0 is a real force (Cao), so the first year is tested as well.
            if (s.force >= 0 && s.from > 0) p.services.append(s);
        }
        p.npc = n == famous::HuaTuo || n == famous::ZuoCi;
        p.emperor = n == famous::LiuXie;
        // Has to follow deriveSkills(), which may set the same tactic to a lower level: his
        // intellect of 95 gives 1 + (95 - 94) / 6 = 1.
        if (n == famous::ZuoCi) p.tactics[13] = 6;  // the sage masters 요술
        p.homeCity = rng.range(1, kCityCount);
        p.face = scenarioFace(n);
        used.insert(p.surname + p.given);
        c.scenario.append(p);
    }
    // The order inside this loop is fixed by use: the sex is needed for the name, and the
    // abilities for the skills.
    for (int n = famous::Count; n < kScenarioOfficers; ++n) {
        Person p;
        p.female = generatedFemale(n);
        inventName(p, rng, used);
        p.birth = rng.range(140, 205);
        p.death = p.birth + rng.range(45, 80);
        inventAbilities(p, rng, 30, 95);
        deriveSkills(p, rng);
        p.homeCity = rng.range(1, kCityCount);
        p.face = scenarioFace(n);
        c.scenario.append(p);
    }
    Rng customRng(streamSeed(seed, 2));
    for (int i = 0; i < kNamedCustoms; ++i) {
        Person p;
        p.face = customFace(i);
        p.female = faceIsFemale(p.face);
        inventName(p, customRng, used);
        // Born by 186 and living at least 60 years, a custom officer is grown up from 202 and dies
        // in 228 at the earliest. Slot 5, in the year 208, can therefore have the first one as a
        // player.
        p.birth = customRng.range(168, 186);
        p.death = p.birth + customRng.range(60, 80);
        inventAbilities(p, customRng, 50, 100);
        deriveSkills(p, customRng);
        p.homeCity = customRng.range(1, kCityCount);
        c.customs.append(p);
    }
    Rng saveRng(streamSeed(seed, 3));
    for (int j = 0; j < kSaveOnlyCandidates; ++j) {
        Person p;
        p.face = kFirstSaveOnly + j;
        p.female = faceIsFemale(p.face);
        inventName(p, saveRng, used);
        p.birth = saveRng.range(160, 174);  // grown up in every slot's year
        // The earliest death is 160 + 62 = 222, so the first of them is still alive in slot 8, in
        // the year 220, where he is a player.
        p.death = p.birth + saveRng.range(62, 85);
        inventAbilities(p, saveRng, 35, 95);
        deriveSkills(p, saveRng);
        p.homeCity = saveRng.range(1, kCityCount);
        c.saveOnly.append(p);
    }
    return c;
}

// ---------------------------------------------------------------------------------------------------------
// Items: famous ones by name, the rest of each kind from word lists. The picture of an item shows its kind.

int itemPictureKind(int picture) {
    return picture % kItemKinds;
}

// Gives the same list in the same order on each call. slotWorld() relies on that: the owner it
// stores at position i belongs to item i of this list.
QList<Item> items() {
    struct KindList {
        int kind, count, powerLow, powerHigh;
        const char* names;
        const char* prefixes;  // for invented names: prefix + one of the suffixes
        const char* suffixes;
        QList<int> specialties;
    };
    // A kind without prefixes and suffixes must list at least count names, or the filling loop
    // below would pick from an empty list. The others need more combinations than they have names
    // to fill: kind 5 fills 20 places from 8 * 5 = 40. A value repeated under specialties is drawn
    // more often, as 255 is in two of three draws for kind 0.
    const QList<KindList> kinds = {
        {0,
         20,
         3,
         10,
         "적토마 적로 절영 조황비전 대완마",
         "흑 백 청 황 적 자 월 풍 비 천리 은 금",
         "총마 룡마 운마 영마 풍마",
         {18, 255, 255}},
        {1,
         60,
         2,
         15,
         "청룡언월도 장팔사모 방천화극 의천검 청강검 쌍고검 칠성보도 고정도 철척사모 이광궁 유성추 삼첨도 "
         "단극 철편",
         "청룡 백호 주작 현무 비룡 맹호 칠성 청광 자전 유성 뇌광 금강 은월 철혈 천랑 흑룡 황룡 적염",
         "검 도 창 극 궁 노 모 편 부",
         {0, 17, 18, 19, 255, 255}},
        {2,
         10,
         1,
         3,
         "천하지도 서천지도 익주지도 형주지도 하북지도 강동지도 양주지도 서량지도 중원지도 남만지도",
         "",
         "",
         {21}},
        {3,
         10,
         1,
         5,
         "청낭서 황제내경 상한론 신농본초경 금궤요략 맥경 침구경 약초도감 오금희도 천금방",
         "",
         "",
         {4}},
        {4,
         15,
         3,
         10,
         "태평요술서 둔갑천서 둔갑지서 둔갑인서 태평청령서 음부경 산해경 참동계 포박자 옥추경 천문도 성수도 "
         "귀곡자 "
         "회남자 육임경",
         "",
         "",
         {5, 24, 25, 16}},
        {5,
         30,
         3,
         12,
         "손자병법 오자병법 육도 삼략 사마법 위료자 맹덕신서 병법이십사편 손빈병법 태공병법",
         "진법 병략 수전 기병 공성 용병 전략 군략",
         "요결 비록 도해 론 집",
         {2, 13, 15, 14, 20, 255}},
        {6,
         20,
         2,
         8,
         "논어 맹자 대학 중용 시경 서경 역경 예기 춘추 효경 이아 주례 의례 공양전 곡량전 좌씨전 악경 노자 "
         "장자 순자",
         "",
         "",
         {3, 12, 255}},
        {7,
         20,
         2,
         8,
         "사기 한서 전국책 국어 춘추좌전 세본 초한춘추 동관한기 오월춘추 안자춘추 여씨춘추 월절서 열녀전 "
         "신서 설원 "
         "한기 전한기 사주편 급취편 창힐편",
         "",
         "",
         {1, 6, 7, 255}},
        {8,
         20,
         2,
         8,
         "출사표 과진론 동작대부 낙신부 치안책 중론 잠부론 논형 신어 염철론 전론 귀전부 양도부 이경부 자허부 "
         "상림부 "
         "장문부 해조 답객난 등루부",
         "",
         "",
         {7, 8, 10, 12}},
        {9, 1, 5, 5, "전국옥새", "", "", {255}},
        {10,
         29,
         0,
         0,
         "동작 야명주 화씨벽 수후주 금인 옥여의 산호수 백옥배 야광배 금루옥의 비취병풍 청동정 옥벽 보석함 "
         "금괴 은괴 "
         "진주 호박 마노 수정구 상아 서각배 옥마 금마 동경 구정 은화병 칠보함 옥인",
         "",
         "",
         {255, 255, 11}},
        {11,
         20,
         0,
         0,
         "옥대 금관 봉황잠 비취반지 금팔찌 옥패 은비녀 진주목걸이 호박귀걸이 금요대 자금관 백옥관 비단주머니 "
         "옥구슬 "
         "금띠 은팔찌 산호잠 금비녀 옥가락지 진주관",
         "",
         "",
         {255, 11, 3}},
    };
    // Famous pieces go to their famous owners.
    const QHash<QString, int> owners = {
        {QStringLiteral("청룡언월도"), famous::GuanYu},   {QStringLiteral("장팔사모"), famous::ZhangFei},
        {QStringLiteral("방천화극"), famous::LuBu},       {QStringLiteral("적토마"), famous::LuBu},
        {QStringLiteral("의천검"), famous::CaoCao},       {QStringLiteral("청강검"), famous::XiahouDun},
        {QStringLiteral("쌍고검"), famous::LiuBei},       {QStringLiteral("적로"), famous::LiuBei},
        {QStringLiteral("절영"), famous::CaoCao},         {QStringLiteral("맹덕신서"), famous::CaoCao},
        {QStringLiteral("청낭서"), famous::HuaTuo},       {QStringLiteral("둔갑천서"), famous::ZuoCi},
        {QStringLiteral("전국옥새"), famous::SunJian},    {QStringLiteral("고정도"), famous::SunJian},
        {QStringLiteral("출사표"), famous::ZhugeLiang},   {QStringLiteral("조황비전"), famous::CaoCao},
        {QStringLiteral("철척사모"), famous::GongsunZan}, {QStringLiteral("이광궁"), famous::HuangZhong},
        {QStringLiteral("동작대부"), famous::CaoPi},      {QStringLiteral("태평요술서"), famous::ZhangLu},
    };

    QList<Item> result;
    Rng rng(streamSeed(0, 4));  // items do not change with the seed: the scenario's table is fixed
    for (const KindList& k : kinds) {
        QStringList names = QString::fromUtf8(k.names).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QStringList prefixes =
            QString::fromUtf8(k.prefixes).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QStringList suffixes =
            QString::fromUtf8(k.suffixes).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Starts with the listed names, so an invented item cannot repeat one of them. The set is
        // new for each kind.
        QSet<QString> used(names.begin(), names.end());
        while (names.size() < k.count) {
            const QString name = pick(rng, prefixes) + pick(rng, suffixes);
            if (used.contains(name)) continue;
            used.insert(name);
            names.append(name);
        }
        // Rounds up the number of pictures that belong to the kind. With 12 kinds, kind 0 has 91 /
        // 12 = 7 pictures (0, 12, ... 72) and kind 8 has 83 / 12 = 6 (8, 20, ... 68). Items beyond
        // that number start again at the first picture.
        const int pictures = (80 - k.kind + kItemKinds - 1) / kItemKinds;  // pictures 0..79 of this kind
        for (int j = 0; j < k.count; ++j) {
            Item item;
            item.name = names[j];
            item.kind = quint8(k.kind);
            item.picture = quint8(k.kind + kItemKinds * (j % pictures));
            item.power = quint8(rng.range(k.powerLow, k.powerHigh));
            item.specialty = quint8(pick(rng, k.specialties));
            item.unknown1 = quint8(rng.range(1, 9));     // looks like a rarity grade
            item.unknown2 = quint8(rng.range(10, 250));  // and a price in hundreds
            // The number of items made so far, wrapped into 0x40..0x7F: the first item gets 0x40,
            // the 64th 0x7F and the 65th 0x40 again.
            item.unknown3 = quint8(0x40 + result.size() % 64);
            item.famousOwner = owners.value(item.name, -1);
            // Replaces a value that was drawn anyway, so the draws for later items stay the same.
            // The first three names of the list get 15, 14 and 13.
            if (j < 3 && k.kind == 1) item.power = quint8(15 - j);  // the three legendary weapons
            result.append(item);
        }
    }
    return result;
}

// ---------------------------------------------------------------------------------------------------------
// Save slots.

SlotSetup slotSetup(int slot) {
    using namespace famous;
    // The first value is the year that slotWorld() builds, and the list holds the wanted players,
    // the slot's own officer first. They should be alive and grown up in that year, because
    // slotWorld() leaves out a player who is not in the active table. A slot number not listed
    // gets the last setup.
    switch (slot) {
        case 1:
            return {190, 190, 1, 0x00, {LiuBei}};
        case 2:
            return {194, 190, 5, 0x20, {CaoCao, LuBu}};
        case 3:
            return {200, 194, 9, 0x08, {SunQuan, ZhouYu}};
        case 4:
            return {201, 200, 3, 0x00, {YuanShao}};
        case 5:
            return {208, 200, 7, 0x28, {kFirstCustom, ZhugeLiang, ZhaoYun}};
        case 6:
            return {211, 208, 11, 0x20, {MaChao}};
        case 7:
            return {215, 208, 2, 0x08, {LiuBei, GuanYu, ZhangFei}};
        case 8:
            return {220, 208, 12, 0x28, {kFirstSaveOnly, CaoPi}};
        default:
            return {225, 220, 6, 0x20, {SimaYi}};
    }
}

namespace {
// A force as it stands in the slot's year. def is the position in forceDefs(), code the number
// stored in the save. ruler is -1 until somebody is found, and capital can change if the planned
// city is already taken. quota is the number of cities the force tries to reach.
struct Present {
    int def = 0, code = 0, ruler = -1, capital = 1, quota = 1;
    QList<int> cities;   // in the order they were taken: capital first, farthest last
    QList<int> entries;  // force entries: the main one, then a second corps for a large force
    QList<int> members;
};

int abilitySum(const Person& p) {
    return p.ability[0] + p.ability[1] + p.ability[2] + p.ability[3];
}

const char* const kTraits[] = {
    "무예에 뛰어난 재능을 보인다.",   "책 읽기를 좋아한다.",         "말타기를 즐긴다.",
    "성격이 온화하고 예의가 바르다.", "고집이 세지만 정이 많다.",    "활쏘기 솜씨가 어른 못지않다.",
    "셈이 밝아 장사에 관심이 많다.",  "별을 보며 밤을 새우곤 한다.",
};
}  // namespace

// Builds one slot from start to end with a single random stream. The order is needed: forces
// before cities, cities before the officers who join their owner, roles before careers, and the
// active table before players, items, relations and intimacy, which pick from it or store
// positions in it.
SlotWorld slotWorld(int slot, quint32 seed) {
    SlotWorld w;
    w.setup = slotSetup(slot);
    const int year = w.setup.year;
    const Cast people = cast(seed);
    Rng rng(streamSeed(seed, 100 + quint32(slot)));

    // The index is the officer number, with scenario, custom and save-only officers in their own
    // ranges. Numbers nobody fills stay unnamed, and the loops below skip them.
    w.officers.resize(824);
    for (int n = 0; n < kScenarioOfficers; ++n) w.officers[n].person = people.scenario[n];
    for (int i = 0; i < kNamedCustoms; ++i) w.officers[kFirstCustom + i].person = people.customs[i];
    // Later slots know more save-only officers: 8 in slot 1, 16 in slot 3, and so on up to the
    // number of candidates.
    const int saveOnlyCount = qMin(kSaveOnlyCandidates, 8 + 4 * (slot - 1));
    for (int j = 0; j < saveOnlyCount; ++j) w.officers[kFirstSaveOnly + j].person = people.saveOnly[j];
    for (OfficerState& o : w.officers) o.named = o.person.named();
    // Grown up means 16 years after birth, and the year of death still counts. 유비, born in 161 and
    // dead in 223, is alive here from 177 to 223.
    auto alive = [&](int n) {
        const Person& p = w.officers[n].person;
        return w.officers[n].named && p.birth + 16 <= year && year <= p.death;
    };

    // Forces of this year and their rulers.
    QList<Present> forces;
    const QList<ForceDef>& defs = forceDefs();
    for (int d = 0; d < defs.size(); ++d) {
        for (const Reign& r : defs[d].reigns) {
            if (year < r.from || year > r.to) continue;
            Present f;
            f.def = d;
            f.code = defs[d].code;
            f.capital = r.capital;
            f.quota = r.cities;
            // A reign can go on after its ruler's death or start before he is grown up. Such a
            // force gets its ruler further down.
            f.ruler = alive(r.ruler) ? r.ruler : -1;
            forces.append(f);
        }
    }
    // First pass: finds out which famous officers serve which force, only so that a missing ruler
    // can be replaced. The result is thrown away below.
    QList<int> serving(824, -1);  // index into forces
    for (int n = 0; n < famous::Count; ++n) {
        if (!alive(n)) continue;
        for (const Service& s : w.officers[n].person.services) {
            if (year < s.from || year > s.to) continue;
            for (int f = 0; f < forces.size(); ++f) {
                if (forces[f].def == s.force) serving[n] = f;
            }
        }
    }
    // The highest sum of the four abilities wins, and on a tie the lower officer number. In 225 유비
    // is dead, and 제갈량 with 325 comes before 조운 with 318.
    for (int f = 0; f < forces.size(); ++f) {
        if (forces[f].ruler >= 0) continue;
        int best = -1;  // the ablest famous member takes over a force whose ruler has died
        for (int n = 0; n < famous::Count; ++n) {
            if (serving[n] == f &&
                (best < 0 || abilitySum(w.officers[n].person) > abilitySum(w.officers[best].person)))
                best = n;
        }
        forces[f].ruler = best;
    }
    // A force without any grown-up member disappears. In 190 맹획 is ten years old and 축융 eight, so
    // their force is left out.
    forces.erase(std::remove_if(forces.begin(), forces.end(), [](const Present& f) { return f.ruler < 0; }),
                 forces.end());
    // Removing forces has moved the positions that serving refers to, so it is filled again from
    // the start. Rulers are entered first, and the loop after them passes over anyone already
    // placed, so a ruler stays with his own force.
    std::fill(serving.begin(), serving.end(), -1);
    for (int f = 0; f < forces.size(); ++f) serving[forces[f].ruler] = f;
    for (int n = 0; n < famous::Count; ++n) {
        if (!alive(n) || serving[n] >= 0) continue;
        for (const Service& s : w.officers[n].person.services) {
            if (year < s.from || year > s.to) continue;
            for (int f = 0; f < forces.size(); ++f) {
                if (forces[f].def == s.force) serving[n] = f;
            }
        }
    }

    // Cities: capitals first, then each force in turn takes the free city nearest to its capital.
    std::array<int, kCityCount> owner;
    // Holds the position of the owning force for city c at index c - 1, or -1 while the city is
    // free.
    owner.fill(-1);
    QList<int> order(forces.size());
    for (int f = 0; f < forces.size(); ++f) order[f] = f;
    // The forces with the highest quotas choose first. The stable sort keeps the order of
    // forceDefs() for equal quotas, so the result does not depend on how the library sorts.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return forces[a].quota > forces[b].quota; });
    // Gives -1 when no city is free. Of two cities equally far away the lower number wins, because
    // only a shorter distance replaces the best one.
    auto nearestFree = [&](int from) {
        int best = -1;
        for (int c = 1; c <= kCityCount; ++c) {
            if (owner[c - 1] < 0 && (best < 0 || cityDistance(from, c) < cityDistance(from, best))) best = c;
        }
        return best;
    };
    for (int f : order) {
        // There are at most 15 forces for 50 cities, so a free one is found here. The new capital
        // is stored, and later cities are then taken by their distance from it.
        const int c = owner[forces[f].capital - 1] < 0 ? forces[f].capital : nearestFree(forces[f].capital);
        forces[f].capital = c;
        owner[c - 1] = f;
        forces[f].cities.append(c);
    }
    // Each round gives one city to every force still below its quota, as long as any are free, so
    // a large force cannot take its whole share before the small ones move. The loop ends after a
    // round in which nothing was taken.
    for (bool taken = true; taken;) {
        taken = false;
        for (int f : order) {
            if (forces[f].cities.size() >= forces[f].quota) continue;
            const int c = nearestFree(forces[f].capital);
            if (c < 0) break;
            owner[c - 1] = f;
            forces[f].cities.append(c);
            taken = true;
        }
    }

    // Force entries: one corps per force, two for a large one; entry 60 is the emperor's court.
    w.forceCodes.fill(kNoForce);
    int entry = 0;
    for (Present& f : forces) {
        f.entries.append(entry);
        w.forceCodes[entry++] = f.code;
        // With at most 15 forces and two entries each, the numbers stay below 30 and do not reach
        // the emperor's entry.
        if (f.cities.size() >= 6) {
            f.entries.append(entry);
            w.forceCodes[entry++] = f.code;
        }
    }
    // The emperor lives until 234, so the year has to be tested too: it ends the court after 220.
    const bool emperorReigns = alive(famous::LiuXie) && year <= 220;
    if (emperorReigns) w.forceCodes[kEmperorEntry] = kEmperorForceCode;
    w.cityEntry.fill(kNoForce);
    for (const Present& f : forces) {
        // Cities are in the order they were taken, so the second corps gets the half farther from
        // the capital. With 7 cities half is 4: positions 0..3 go to the first corps and 4..6 to
        // the second.
        const int half = (int(f.cities.size()) + 1) / 2;
        for (int i = 0; i < f.cities.size(); ++i) {
            w.cityEntry[f.cities[i] - 1] = (f.entries.size() > 1 && i >= half) ? f.entries[1] : f.entries[0];
        }
    }

    // Everybody else: the officers of a city mostly serve the force that holds it.
    for (int n = 0; n < 824; ++n) {
        // Famous officers are left out because their services have already decided where they
        // belong. For the others the home city counts, and if nobody holds it they stay free
        // without a draw.
        if (!alive(n) || serving[n] >= 0 || n < famous::Count) continue;
        const int f = owner[w.officers[n].person.homeCity - 1];
        const int percent = n >= kFirstSaveOnly ? 85 : 65;
        if (f >= 0 && rng.chance(percent)) serving[n] = f;
    }
    for (int n = 0; n < 824; ++n) {
        if (serving[n] >= 0) forces[serving[n]].members.append(n);
    }

    // Roles inside each force.
    for (const Present& f : forces) {
        // Posts are filled from the top, and whoever gets one leaves the list, so nobody holds
        // two. When the list runs out, the remaining posts stay empty.
        QList<int> rest = f.members;
        rest.removeOne(f.ruler);
        // Takes the best officer for one ability, or for the sum of all four with -1, and removes
        // them from rest. On a tie the lowest officer number wins, because members were added in
        // that order. Gives -1 when nobody is left.
        auto takeBest = [&](int ability) {
            if (rest.isEmpty()) return -1;
            auto it = std::max_element(rest.begin(), rest.end(), [&](int a, int b) {
                const Person& pa = w.officers[a].person;
                const Person& pb = w.officers[b].person;
                return (ability < 0 ? abilitySum(pa) : pa.ability[ability]) <
                       (ability < 0 ? abilitySum(pb) : pb.ability[ability]);
            });
            const int n = *it;
            rest.erase(it);
            return n;
        };
        auto place = [&](int n, int v, int s, int city) {
            OfficerState& o = w.officers[n];
            o.forceCode = f.code;
            o.statusClass = v;
            o.statusSub = s;
            o.city = city;
        };
        place(f.ruler, 0, 0, f.capital);
        if (const int advisor = takeBest(1); advisor >= 0) place(advisor, 0, 3, f.capital);
        if (f.entries.size() > 1) {
            // The commander sits in the first city of the second corps. The index is the same as
            // half above: position 3 for 6 cities.
            if (const int commander = takeBest(-1); commander >= 0)
                place(commander, 0, 1, f.cities[(f.cities.size() + 1) / 2]);
        }
        for (int i = 1; i < f.cities.size(); ++i) {
            if (f.entries.size() > 1 && i == (f.cities.size() + 1) / 2) continue;  // the commander's seat
            if (const int governor = takeBest(-1); governor >= 0) place(governor, 0, 2, f.cities[i]);
        }
        // Whoever has no post is an ordinary officer, either in the capital or in a random city of
        // the force, which may be the capital again.
        for (int n : rest)
            place(n, 1, 0, rng.chance(40) ? f.capital : f.cities[rng.range(0, f.cities.size() - 1)]);
    }

    QList<int> wanted = w.setup.players;
    for (int n = 0; n < 824; ++n) {
        OfficerState& o = w.officers[n];
        const Person& p = o.person;
        if (!o.named) continue;
        // Members of a force got their city and status above. The branches below go from strongest
        // to weakest: death and youth come before the emperor and the N.P.C. mark.
        if (serving[n] >= 0) continue;
        o.city = p.homeCity;
        if (year > p.death) {
            o.statusClass = 2, o.statusSub = 2;  // 사망
        } else if (year < p.birth + 16) {
            o.statusClass = 2, o.statusSub = 1;  // 미등장
        } else if (p.emperor && emperorReigns) {
            o.forceCode = kEmperorForceCode, o.statusClass = 0, o.statusSub = 0;
            o.city = emperorCity(year);
        } else if (p.npc) {
            o.statusClass = 2, o.statusSub = 3;  // N.P.C
        } else {
            // A wanted player gets roll 0 and so becomes 재야, which puts them into the active
            // table. For the others 0..74 is 재야, 75..87 미발견, 88..93 두령 and 94..99 동지.
            const int roll = wanted.contains(n) ? 0 : rng.range(0, 99);
            o.statusClass = roll < 75 ? 1 : roll < 88 ? 2 : 1;
            o.statusSub = roll < 75 ? 3 : roll < 88 ? 0 : roll < 94 ? 1 : 2;  // 재야, 미발견, 두령, 동지
        }
    }

    // Careers and the numbers of the officer record.
    for (int n = 0; n < 824; ++n) {
        OfficerState& o = w.officers[n];
        if (!o.named) continue;
        const Person& p = o.person;
        const bool inForce = o.forceCode != kNoForce;
        const bool ruler = inForce && o.statusClass == 0 && o.statusSub == 0;
        const int age = year - p.birth;
        if (inForce) {
            int from = p.birth + 16 + rng.range(0, 8);
            for (const Service& s : p.services) {
                if (year >= s.from && year <= s.to) from = s.from;
            }
            // Nobody joins before being grown up. 손권, born in 182, has a service from 196, which
            // becomes 198. The bounds are in order because members of a force are alive, so birth
            // + 16 is not after the year.
            o.joined = qBound(p.birth + 16, from, year);
        }
        const int served = inForce ? year - o.joined + 1 : 0;
        // Three years at 1000 each and an ability sum of 300 give 3000 + 3000 = 6000.
        o.merit =
            inForce ? qMin(60000, served * rng.range(300, 1500) + abilitySum(p) * 10) : rng.range(0, 2000);
        // People not yet born have a negative age here, so the lower limit is needed. A sum of 300
        // at age 40 with a draw of 10 gives 1440 + 400 = 1840.
        o.fame = qMin(9000, qMax(0, (abilitySum(p) - 180) * 12 + age * rng.range(5, 30)));
        const int role = o.statusClass == 0 ? (o.statusSub == 2 ? 2 : 3) : 0;
        // Merit 6000 gives 1, and a governor adds 2, which makes rank 3. An advisor or commander
        // adds 3 and an ordinary officer nothing. Rulers and officers without a force have rank 0.
        o.rank = ruler || !inForce ? 0 : qBound(0, o.merit / 4000 + role, 8);
        o.loyalty = !inForce ? 0
                    : ruler  ? 100
                             : (n < famous::Count ? rng.range(85, 100) : rng.range(55, 100));
        o.action = rng.range(20, 200);
        o.stipend = inForce ? qMin(255, 10 + o.rank * 22 + rng.range(0, 20)) : 0;
        o.money = ruler ? rng.range(5000, 9999) : rng.range(50, inForce ? 5000 : 1500);
        const int healthRoll = rng.range(0, 99);
        o.health = healthRoll < 85 ? 0 : healthRoll < 95 ? rng.range(1, 4) : rng.range(5, 7);
        o.strategy = rng.range(0, 7);
        o.privilege = ruler ? 3 : (o.rank >= 6 ? rng.range(0, 2) : 0);
        o.acting = rng.chance(30);
        // Learned tactics rise by one level for every 8 full years after 190: none in 194, one in
        // 200, three in 220. The next lines limit the level to 6 and leave unlearned tactics at 0.
        const int growth = qMax(0, (year - 190) / 8);
        for (int k = 0; k < 15; ++k) {
            const int level = p.tactics[k] ? qMin(6, p.tactics[k] + growth) : 0;
            // An unlearned tactic may hold the game's progress towards it (0..7), which reads as level 0.
            o.tacticNibbles[k] = quint8(level ? level + 7 : (rng.chance(20) ? rng.range(1, 7) : 0));
        }
    }

    // The active-officer table: officers in a force, the emperor, and 두령 / 동지 / 재야.
    for (int n = 0; n < 824; ++n) {
        // The position in w.active matters from here on: playerRefs and the intimacy rows refer to
        // it and not to the officer number. The table must not be reordered or added to
        // afterwards. Officers who are dead, too young, undiscovered or N.P.C. do not enter it.
        const OfficerState& o = w.officers[n];
        if (!o.named) continue;
        const bool free = o.forceCode == kNoForce && o.statusClass == 1 && o.statusSub >= 1;
        if (o.forceCode != kNoForce || free) w.active.append(n);
    }

    // Players: the slot's own officer first.
    QList<int> players;
    for (int n : w.setup.players) {
        if (w.active.contains(n)) players.append(n);
    }
    // If none of the wanted players is active, the ruler of the first force plays, so the slot has
    // at least one player.
    if (players.isEmpty()) players.append(forces.first().ruler);
    w.setup.players = players;
    // Unused places among the eight stay -1.
    w.playerRefs = QList<int>(8, -1);
    for (int k = 0; k < players.size(); ++k) {
        w.playerRefs[k] = int(w.active.indexOf(players[k]));
        w.officers[players[k]].player = true;
    }

    // Items: famous pieces with their owners, the rest with some officer or at a merchant's.
    for (const Item& item : items()) {
        if (item.famousOwner >= 0 && w.active.contains(item.famousOwner)) {
            w.itemOwners.append(item.famousOwner);
        } else if (rng.chance(45)) {
            w.itemOwners.append(pick(rng, w.active));
        } else {
            w.itemOwners.append(rng.chance(90) ? kNoOfficer : -1);
        }
    }

    // Relationships between officers who are alive in this year.
    auto living = [&](int n) { return alive(n) && w.officers[n].statusClass != 2; };
    // Deaths are checked here, so the calls below only give the year from which a relation holds.
    // 관우 and 여몽 both die in 219, so their entry from 215 on appears in slot 7 but not in slot 8.
    auto relate = [&](int a, int b, int kind, bool when) {
        if (!when || !living(a) || !living(b)) return;
        w.relations.append({a, b, kind});
        if (kind == 2) w.relations.append({b, a, kind});  // rivals are stored both ways
    };
    using namespace famous;
    relate(LiuBei, GuanYu, 0, true);
    relate(LiuBei, ZhangFei, 0, true);
    relate(GuanYu, ZhangFei, 0, true);
    relate(LiuBei, SunShangxiang, 3, year >= 209);
    relate(ZhugeLiang, HuangYueying, 3, year >= 200);
    relate(CaoPi, ZhenJi, 3, year >= 204);
    relate(CaoCao, YuanShao, 2, true);
    relate(ZhouYu, ZhugeLiang, 2, year >= 207);
    relate(GuanYu, LuMeng, 1, year >= 215);
    relate(MaChao, CaoCao, 1, year >= 211);
    relate(ZhangLiao, GanNing, 2, year >= 208);
    // This is the number of tries, 4 to 6 by slot. A try that draws the same officer twice, or one
    // who is not living by the test above, adds nothing.
    for (int i = 0; i < 4 + slot % 3; ++i) {
        const int a = pick(rng, w.active), b = pick(rng, w.active);
        if (a != b) relate(a, b, rng.range(0, 3), true);
    }

    // Children of officers in a force, the oldest one already grown up (15) and so no longer editable.
    QList<int> parents;
    for (int n : w.active) {
        const Person& p = w.officers[n].person;
        // Fathers are at least 25 and belong to a force. The list stays empty if there are none,
        // and childCount is then 0, so pick is not called on an empty list.
        if (w.officers[n].forceCode != kNoForce && !p.female && year - p.birth >= 25) parents.append(n);
    }
    const int childCount = parents.isEmpty() ? 0 : 3 + slot % 4;
    QSet<QString> used;
    // The names of the slot's officers are taken from the start, so a child cannot have the name
    // of an officer or of another child.
    for (const OfficerState& o : w.officers) used.insert(o.person.surname + o.person.given);
    for (int i = 0; i < childCount; ++i) {
        Child child;
        child.parent = pick(rng, parents);
        const Person& parent = w.officers[child.parent].person;
        Person& p = child.person;
        // Stays within faces 658..757. Steps of 7 keep the few children of one slot apart: in slot
        // 3 child 2 gets 658 + 22 + 14 = 694. The face comes first because it decides the sex, and
        // that decides the list for the given name.
        p.face = 658 + ((slot - 1) * 11 + i * 7) % 100;
        p.female = faceIsFemale(p.face);
        for (;;) {
            p.given = p.female ? pick(rng, syllables(kFemaleGiven)) : pick(rng, syllables(kGiven));
            if (!used.contains(parent.surname + p.given)) break;
        }
        p.surname = parent.surname;
        used.insert(p.surname + p.given);
        child.age = i == childCount - 1 ? 15 : rng.range(1, 14);
        if (child.age >= 12)
            p.courtesy = pick(rng, syllables(kCourtesyFirst)) + pick(rng, syllables(kCourtesySecond));
        // The year of birth counts as age 1, so a child of 15 in the year 190 was born in 176.
        p.birth = year - child.age + 1;
        inventAbilities(p, rng, 10, 70);
        // Replaces the experience of up to 99 that inventAbilities() has just set, so it must come
        // after that call.
        for (auto& e : p.experience) e = quint8(rng.range(0, 20));
        if (rng.chance(30)) p.specialties = sp(rng.range(0, 25));
        child.description =
            QStringLiteral("%1의 %2. %3")
                .arg(parent.surname + parent.given, p.female ? QStringLiteral("딸") : QStringLiteral("아들"),
                     QString::fromUtf8(kTraits[rng.range(0, std::size(kTraits) - 1)]));
        w.children.append(child);
    }

    // Intimacy and public support of the players.
    for (int k = 0; k < 8; ++k) {
        auto& values = w.intimacy[k];
        // Rows without a player keep 31 throughout and a support of 0. In a player's row, places
        // beyond the end of the active table also keep 31.
        values.fill(31);
        auto& support = w.support[k];
        support.fill(0);
        if (k >= players.size()) continue;
        const int self = players[k];
        // Place j belongs to the officer at position j of the active table; those from position
        // 816 on have no value.
        for (int j = 0; j < w.active.size() && j < 816; ++j) {
            const int other = w.active[j];
            int value;
            if (other == self) {
                value = 30;
            } else if (w.officers[other].forceCode == w.officers[self].forceCode &&
                       w.officers[self].forceCode != kNoForce) {
                value = rng.range(10, 29);
            } else {
                const int roll = rng.range(0, 99);
                // Of 100 rolls for an officer outside the player's force, 45 give 31, 15 give
                // 0..4, 25 give 5..9 and 15 give 10..19.
                value = roll < 45   ? 31
                        : roll < 60 ? rng.range(0, 4)
                        : roll < 85 ? rng.range(5, 9)
                                    : rng.range(10, 19);
            }
            values[j] = quint8(value);
        }
        // Runs after the random values so that it can replace them: the partner in a relation of
        // kind 0 gets 30, the same value as the player's own place. The player can be on either
        // side of the pair, as this kind is stored only once.
        for (const Relation& r : w.relations) {
            if (r.kind == 0 && (r.a == self || r.b == self)) {
                const int j = int(w.active.indexOf(r.a == self ? r.b : r.a));
                if (j >= 0 && j < 816) values[j] = 30;
            }
        }
        for (auto& s : support) s = quint8(rng.range(20, 100));
    }
    return w;
}

}  // namespace demo::world
