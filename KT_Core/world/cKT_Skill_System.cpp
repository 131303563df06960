/** @file cKT_Skill_System.cpp The skill definitions with their texts, loaded at start-up, and the pool of skill entries. */
#include "cKT_Skill_System.h"

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "KT_Asset_Files.h"
#include "cBPC_AssetFile.h"
#include "cBPC_Error.h"
#include "cKT_Characteristics_System.h"
#include "kt_strings.h"

// Loads the skill definitions from 24-byte records and keeps them beside their string table and
// the pool of skill entries. PNP_Initialise creates the pool, loads the texts and reads the file;
// Load_Skills starts from bytes in memory, and both end in Apply_Skills, which checks the keys,
// creates the collection and unpacks the records. The constructor publishes the system and its
// pool through two globals that other code reads.
cKT_Skill_System* KT_Skills = nullptr;

namespace {

constexpr const char* SKILL_SYSTEM_WHO = "cKT_Skill_System::PNP_Initialise";
constexpr uint32_t RESOURCE_INDEX_BITS = 14;

// Keeps the low 14 bits as the index and drops the top two: kind 3 with 0xE85F gives 3 * 65536 +
// 10335 = 206943.
uint32_t Resource(uint32_t kind, uint16_t half_word) { return kind << 16 | BPC_Bits(half_word, 0, RESOURCE_INDEX_BITS); }

// Must read the same bits as the key in Unpack_Skill. Six bits reach 63, one more than ITEM_COUNT,
// which is why Apply_Skills checks the range.
int32_t Skill_Key(const uint8_t* record) { return static_cast<int32_t>(BPC_Bits(BPC_GetU32(record + 16), 14, 6)); }

}  // namespace

cKT_Skill_System::cKT_Skill_System() {
    KT_Skills = this;
    KT_AllSkills = &pool;
}

cKT_Skill_System::~cKT_Skill_System() {
    cBPC_Collection<cKT_Skill>::Clear();
    pool.Clear();
    Release_Strings();
    // The globals are cleared just when they still point here, so a system constructed later keeps
    // its registration.
    if (KT_Skills == this) KT_Skills = nullptr;
    if (KT_AllSkills == &pool) KT_AllSkills = nullptr;
}

float cKT_Skill_System::Get_Skill_Weighting(int32_t skill, const cKT_Character* person) const {
    const cKT_Skill* item = skill != 0 ? Item_At(skill) : nullptr;
    return item != nullptr ? item->Get_Weighting(person) : 0.0f;
}

int32_t cKT_Skill_System::Create() {
    // Clear reads this flag while Create_Fixed runs; without it, creating the skills would free
    // the pool and texts that PNP_Initialise has just prepared.
    creating = true;
    const int32_t result = Create_Fixed(NAME, ITEM_COUNT);
    creating = false;
    return result;
}

void cKT_Skill_System::Clear() {
    cBPC_Collection<cKT_Skill>::Clear();
    // Creating clears the skills only: the pool and the texts are loaded before them.
    if (creating) return;
    pool.Clear();
    Release_Strings();
}

int32_t cKT_Skill_System::Unpack_Skill(cKT_Skill* skill, const uint8_t* record) {
    if (skill == nullptr || record == nullptr) return 0;
    // The record is taken as six 32-bit words and the fields are cut out of them: a word 4 of
    // 0x000E4000 has 57 in bits 14 to 19, so the key is 57.
    uint32_t s[6];
    for (int32_t i = 0; i < 6; ++i) s[i] = BPC_GetU32(record + 4 * i);
    skill->key = static_cast<int32_t>(BPC_Bits(s[4], 14, 6));
    // The file stores a four-bit code for the kind of person, which is translated here to a type
    // index.
    skill->person_type = Get_Character_Type_Person_Type(static_cast<int32_t>(BPC_Bits(s[4], 20, 4)));
    skill->characteristic_a = static_cast<int32_t>(BPC_Bits(s[3], 14, 3));
    skill->characteristic_b = static_cast<int32_t>(BPC_Bits(s[3], 17, 3));
    skill->icon_2 = Resource(3, BPC_GetU16(record + 16));
    skill->resource_1 = Resource(1, BPC_GetU16(record + 10));
    skill->resource_2 = Resource(2, BPC_GetU16(record + 8));
    skill->icon = Resource(3, BPC_GetU16(record + 12));
    skill->description = BPC_GetU16(record + 6);
    // The string number starts at bit 1 because bit 0 of the same word is the source of flag 18.
    skill->name = static_cast<uint16_t>(BPC_Bits(s[0], 1, 16));
    // Flag bit n comes from the word and bit in SOURCES[n]; bits 1-3 have none.
    static constexpr struct {
        int8_t word;
        int8_t bit;
    } SOURCES[19] = {{5, 6},  {-1, 0}, {-1, 0}, {-1, 0}, {4, 25}, {4, 28}, {4, 27}, {5, 0},  {5, 1}, {4, 30},
                     {4, 24}, {4, 29}, {2, 15}, {4, 26}, {4, 31}, {5, 2},  {2, 14}, {5, 3},  {0, 0}};
    uint32_t flags = 0;
    // For n = 9 the source is word 4, bit 30, which lands in bit 9, FLAG_PLAYERS. Reordering
    // SOURCES would change the meaning of the flags.
    for (uint32_t n = 0; n < 19; ++n)
        if (SOURCES[n].word >= 0) flags |= BPC_Bits(s[SOURCES[n].word], SOURCES[n].bit, 1) << n;
    skill->flags = flags;
    return 1;
}

int32_t cKT_Skill_System::PNP_Initialise() {
    pool.Create_Collection();
    if (BPC_ISFATAL()) {
        BPC_ErrorPrintf("ALLSKILLS Collection Error: Cant initialise the Collection");
        return BPC_SETERROR(BPC_ERR_GENERIC);
    }
    cKT_Strings* table = new cKT_Strings();
    table->Initialise(KT_Language_File("character_skills.sin").c_str());
    // Hands the table over to the system, which frees it; the skills hold just string numbers into
    // it.
    Set_Strings(table);

    cBPC_AssetFile file;
    const int32_t code = KT_Read_Asset_File(
        file, KT_Language_File("character_skills.bin"), RECORD_SIZE, SKILL_SYSTEM_WHO,
        "cKT_Skill_System::PNP_Initialise - unable to get file size ASSETS\\CHARACTER_SKILLS.BIN", BPC_ERR_NO_ITEM);
    if (code != BPC_ERR_OK) return BPC_SETERROR(code);
    return Apply_Skills(file);
}

int32_t cKT_Skill_System::Load_Skills(const uint8_t* data, size_t size, const char* path) {
    cBPC_AssetFile file;
    const int32_t code = KT_Open_Asset_Bytes(file, data, size, path, RECORD_SIZE, SKILL_SYSTEM_WHO);
    if (code != BPC_ERR_OK) return BPC_SETERROR(code);
    return Apply_Skills(file);
}

int32_t cKT_Skill_System::Apply_Skills(const cBPC_AssetFile& file) {
    // A key the collection has no line for refuses the whole file before anything is created.
    for (uint32_t i = 0; i < file.GetCount(); ++i) {
        const int32_t key = Skill_Key(file.Record(i).Bytes("record", RECORD_SIZE));
        if (key <= ITEM_COUNT) continue;
        BPC_ErrorPrintf("PNP CHARACTER SKILLS ERROR: Cant initialise Character skills array element [%d]", key);
        return BPC_SETERROR(BPC_ERR_GENERIC);
    }
    Create();
    if (BPC_ISFATAL()) {
        BPC_ErrorPrintf("PNP CHARACTERISTIC SKILLS ERROR: Cant initialise the Collection");
        return BPC_SETERROR(BPC_ERR_GENERIC);
    }
    for (uint32_t i = 0; i < file.GetCount(); ++i) {
        const uint8_t* record = file.Record(i).Bytes("record", RECORD_SIZE);
        const int32_t key = Skill_Key(record);
        // Key 0 stands for no skill, so its record is passed over without an error.
        if (key == 0) continue;
        // A key already taken keeps its item: the later record overwrites it.
        if (Item_At(key) == nullptr) Create_Item(key);
        Unpack_Skill(Item_At(key), record);
    }
    return BPC_Error().GetCurrent();
}
