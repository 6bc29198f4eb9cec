#pragma once
// The invented game world behind the demo folder: officers with their names, abilities and careers, the
// forces and their rulers through the years, the 50 cities, the items, and for one save slot the state of
// all of them in that slot's year. The file builders in demo_folder.cpp turn this into the game's bytes.
// Everything is derived from a seed with a small generator of our own, so the same seed always gives the
// same world on every machine.

#include <QList>
#include <QString>
#include <QtGlobal>
#include <array>

namespace demo::world {

// splitmix64: tiny, fast and identical everywhere (the standard distributions are not).
class Rng {
public:
    explicit Rng(quint64 seed) : m_state(seed) {}
    quint32 next();
    int range(int low, int high);  // inclusive
    bool chance(int percent) { return range(0, 99) < percent; }

private:
    quint64 m_state;
};

quint64 streamSeed(quint32 seed, quint32 stream);
quint32 hash(quint32 value);

constexpr int kNoForce = 68;
constexpr int kNoOfficer = 1720;
constexpr int kScenarioOfficers = 658;
constexpr int kFirstCustom = 660, kNamedCustoms = 12;
constexpr int kFirstSaveOnly = 760, kSaveOnlyCandidates = 64;
constexpr int kEmperorForceCode = 40, kEmperorEntry = 60;

// One stretch of service: the officer serves force definition `force` from `from` to `to` (years).
struct Service {
    int force = -1;
    int from = 0;
    int to = 9999;
};

struct Person {
    QString surname, given, courtesy;
    int birth = 0, death = 0;  // years
    bool female = false;
    bool npc = false;  // the wandering doctor and sage: status N.P.C
    bool emperor = false;
    std::array<quint8, 4> ability{};
    std::array<quint8, 4> experience{};
    quint32 specialties = 0;           // bit g = the game's specialty g (0 = 용맹 ... 25 = 신산)
    std::array<quint8, 15> tactics{};  // levels 0..6 of tactics 1..15
    int face = 0;
    int homeCity = 1;
    QList<Service> services;
    bool named() const { return !surname.isEmpty(); }
    QString displayName() const;
};

constexpr int kCityCount = 50;
QString cityName(int city);  // 1..50

// Everybody: the 658 scenario officers (numbers 0..657), the named custom officers of the system save
// (660 + i) and the officers that exist only in save slots (760 + j). Names are unique across all three.
struct Cast {
    QList<Person> scenario, customs, saveOnly;
};
Cast cast(quint32 seed);

// The famous officers open the scenario, in this order (their numbers are their officer numbers).
namespace famous {
enum : int {
    CaoCao,
    LiuBei,
    GuanYu,
    ZhangFei,
    ZhugeLiang,
    ZhaoYun,
    SunJian,
    SunCe,
    SunQuan,
    ZhouYu,
    LuBu,
    DongZhuo,
    YuanShao,
    YuanShu,
    LiuBiao,
    LiuZhang,
    MaTeng,
    MaChao,
    GongsunZan,
    ZhangLu,
    XiahouDun,
    XiahouYuan,
    CaoRen,
    XunYu,
    GuoJia,
    SimaYi,
    ZhangLiao,
    XuChu,
    DianWei,
    HuangZhong,
    WeiYan,
    PangTong,
    FaZheng,
    JiangWei,
    LuSu,
    LuMeng,
    LuXun,
    GanNing,
    TaishiCi,
    HuangGai,
    ChengPu,
    YanLiang,
    WenChou,
    TianFeng,
    ChenGong,
    GaoShun,
    LiuXie,
    MengHuo,
    ZhuRong,
    SunShangxiang,
    HuangYueying,
    ZhenJi,
    HuaTuo,
    ZuoCi,
    GuanPing,
    GongsunDu,
    TaoQian,
    LiuYan,
    CaoPi,
    XuShu,
    Count
};
}

// Face numbers: scenario officer n wears face (5n + 3) mod 658, the named custom officers 824 + i, the
// save-only officers their own number, children 658...759.
int scenarioFace(int officer);
int scenarioOfficerOfFace(int face);  // inverse of scenarioFace for faces 0..657
int customFace(int index);
bool faceIsFemale(int face);
bool faceIsYoung(int face);

struct Item {
    QString name;
    quint8 kind = 0, picture = 0, power = 0, specialty = 255;
    quint8 unknown1 = 0, unknown2 = 0, unknown3 = 0;
    int famousOwner = -1;  // officer who holds it in every slot where he is active
};
QList<Item> items();  // 255
constexpr int kItemKinds = 12;
int itemPictureKind(int picture);

struct SlotSetup {
    int year = 190, startYear = 190, month = 1;
    quint8 flags = 0;    // 0x20 상급, 0x08 가상
    QList<int> players;  // officer numbers, the first is the slot's own player
};
SlotSetup slotSetup(int slot);  // 1..9

// The state of one officer in a slot.
struct OfficerState {
    bool named = false;
    Person person;
    int forceCode = kNoForce;
    int statusClass = 2, statusSub = 1;  // v and s; 2/1 = 미등장
    int rank = 0;
    int city = 1;
    int joined = 0;  // year he entered his force
    bool player = false;
    int loyalty = 0, action = 0, stipend = 0, merit = 0, fame = 0, money = 0;
    int health = 0, strategy = 0, privilege = 0;
    bool acting = false;  // the 실행 flag
    std::array<quint8, 15> tacticNibbles{};
};

struct Child {
    Person person;
    int parent = 0;
    int age = 1;
    QString description;
};

struct Relation {
    int a = 0, b = 0, kind = 0;  // kind 0 의형제, 1 원수, 2 맞수, 3 결혼
};

struct SlotWorld {
    SlotSetup setup;
    std::array<int, 68> forceCodes{};
    std::array<int, kCityCount> cityEntry{};  // force entry of city c at c - 1, or 68
    QList<OfficerState> officers;             // 824
    QList<int> active;                        // the active-officer table, in order
    QList<int> playerRefs;                    // 8: index into active, or -1
    QList<int> itemOwners;                    // 255: officer number, 1720 or -1 for merchants
    QList<Relation> relations;
    QList<Child> children;
    std::array<std::array<quint8, 816>, 8> intimacy{};
    std::array<std::array<quint8, 188>, 8> support{};
};
SlotWorld slotWorld(int slot, quint32 seed);

}  // namespace demo::world
