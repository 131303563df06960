/** @file cKT_Comp_System_Load.cpp The competition structure file kestrel.cob: its nodes, their calendar days and the linked flow. */
#include <cstring>
#include <string>
#include <vector>

#include "BPC_Debug.h"
#include "KT_Asset_Files.h"
#include "cBPC_Error.h"
#include "cBPC_File.h"
#include "cBPC_Reader.h"
#include "cKT_Comp_Cup.h"
#include "cKT_Comp_IF.h"
#include "cKT_Comp_League.h"
#include "cKT_Comp_Pool.h"
#include "cKT_Comp_Services.h"
#include "cKT_Comp_System.h"
#include "cKT_Fix_System.h"
#include "kt_core.h"

int32_t cKT_Comp_System::Load() { return Load_File(KT_Assets_File(FILE_NAME).c_str()); }

int32_t cKT_Comp_System::Load_File(const char* path) {
    const char* shown = path != nullptr ? path : "";
    cBPC_File file;
    const char* data = nullptr;
    int32_t size = 0;
    if (file.Open(shown, BPC_FILE_READ_BINARY) != nullptr) {
        size = file.GetSize();
        data = file.ReadAll();
    }
    if (data == nullptr || size <= 0) {
        // An unreadable file empties the system just as a refused one does, so the previous
        // structure never stays in use after a failed load.
        Clear();
        BPC_ErrorPrintf("Cant load the Binary comp file [%s] - Bad Header", shown);
        return BPC_SETERROR(BPC_ERR_FILE);
    }
    return Load_Bytes(reinterpret_cast<const uint8_t*>(data), static_cast<size_t>(size), shown);
}

// The id's type decides between competition and question node. The class code matters only for
// competitions: 17 makes a pool, 1 a league and every other value a cup.
cKT_Comp_Base* cKT_Comp_System::Create_Node(uint32_t class_code, cID id) {
    cKT_Comp_Base* node = nullptr;
    if (id.GetTypeIndex() == KTCORE_TYPEID_PDQCompetition) {
        cKT_Competition* competition = nullptr;
        if (class_code == CLASS_POOL) {
            competition = new cKT_Comp_Pool();
        } else if (class_code == CLASS_LEAGUE) {
            competition = new cKT_Comp_League();
        } else {
            competition = new cKT_Comp_Cup();
        }
        competition->Clear();
        node = competition;
    } else if (id.GetTypeIndex() == KTCORE_TYPEID_PDQIf) {
        node = new cKT_Comp_IF();
    } else {
        return nullptr;
    }
    node->Set_ID(id);
    // Insert_At has to give back the very index asked for, since plugs find their targets by it.
    // With any other answer the collection has not taken the node, so it is deleted here; after
    // success the caller must not delete it.
    if (Insert_At(node, id.GetItemIndex()) != id.GetItemIndex()) {
        delete node;
        return nullptr;
    }
    return node;
}

// Record 0 stands for a failure that belongs to no single record. The definitions have to be reset
// before Clear(), which removes the competitions this loop reads them from. Running counts need no
// undoing, because Load_Bytes adds them only after its last possible refusal.
int32_t cKT_Comp_System::Refuse(const char* name, int32_t record, const char* why) {
    BPC_ErrorPrintf("Comp Sys Error: [%s] refused at node record %d: %s", name, record, why);
    // The leagues read so far named themselves their definitions' main competitions.
    for (int32_t index = 1; index <= GetHighest(); ++index) {
        const cKT_Competition* competition = Get_Competition(index);
        if (competition != nullptr && competition->Get_Format() == cKT_Competition::FORMAT_LEAGUE &&
            competition->definition.GetItemIndex() != 0) {
            KT_Comp_Services().Set_Main_Competition(competition->definition, cID());
        }
    }
    Clear();
    return BPC_SETERROR(BPC_ERR_FILE);
}

// Works in three full passes: check every plug, link every competition, then build draw lists and
// drop the question nodes. Each pass needs the one before it finished for all indexes.
bool cKT_Comp_System::Link() {
    // Every plug must name a node of the file by its kind and index.
    for (int32_t index = 1; index <= GetHighest(); ++index) {
        const cKT_Comp_Base* node = Item_At(index);
        if (node == nullptr) continue;
        for (int32_t p = 0; p < node->Get_Plug_Count(); ++p) {
            const cID target = node->Get_Plugs()[p].Get_Node();
            const cKT_Comp_Base* found = Item_At(target.GetItemIndex());
            // The whole id is compared, not just the index: a plug naming competition 12 fails
            // when slot 12 holds a question node. Checking everything first means a bad target is
            // found before any plug has been linked.
            if (found == nullptr || found->id != target) {
                BPC_ErrorPrintf("Cant find a destination from a draw");
                return false;
            }
        }
    }
    for (int32_t index = 1; index <= GetHighest(); ++index) {
        cKT_Comp_Base* node = Item_At(index);
        if (node != nullptr && node->Is_Competition_Node() && node->Link_Plugs(*this) == 0) return false;
    }
    // A draw list can be built only when all sources are linked: if competition 9 feeds
    // competition 3, the draw plug reaches 3 only at index 9 of the pass above. Question nodes
    // also have to last until then, as the plugs lead through them.
    for (int32_t index = 1; index <= GetHighest(); ++index) {
        cKT_Comp_Base* node = Item_At(index);
        if (node == nullptr) continue;
        if (node->Is_Competition_Node()) {
            node->Build_Draw_List();
        } else {
            Remove_Item(index);
        }
    }
    return true;
}

// Builds the system in a fixed order: header, empty slots, nodes with their calendar days, fixture
// system, question table, links, and finally counts and dates. Clearing first means that even a
// bad header leaves nothing of the old structure.
int32_t cKT_Comp_System::Load_Bytes(const uint8_t* data, size_t size, const char* name) {
    const char* shown = name != nullptr ? name : "";
    Clear();
    if (data == nullptr || size < 3 || std::memcmp(data, "CMP", 3) != 0) {
        BPC_ErrorPrintf("Cant load the Binary comp file [%s] - Bad Header", shown);
        return BPC_SETERROR(BPC_ERR_FILE);
    }
    cBPC_Reader reader(data, size);
    // Only three of the four magic bytes are compared; the fourth is skipped whatever it holds.
    reader.Skip("magic", 4);
    const uint32_t records = reader.U32("node record count");
    const uint32_t highest = reader.U32In("highest node index", 0, MAX_NODE_INDEX);
    // Every record holds at least its 40-byte header.
    reader.Holds("node records", records, cKT_Comp_Base::HEADER_SIZE);
    // One test covers all the header reads, before their values size the collection or drive the
    // loop. A count of 1000 records, for example, calls for at least 40,000 bytes.
    if (reader.Failed()) return Refuse(shown, 0, reader.Why());

    // Slots are addressed directly by node index, so a highest index of 500 needs 501 of them,
    // slot 0 included.
    if (Create(static_cast<int32_t>(highest) + 1) != BPC_ERR_OK || GetCapacity() <= static_cast<int32_t>(highest)) {
        BPC_ErrorPrintf("Comp Sys Error: Cant initialise the Collection");
        Clear();
        return BPC_SETERROR(BPC_ERR_GENERIC);
    }
    calendar.Create();

    for (uint32_t record = 1; record <= records; ++record) {
        const int32_t shown_record = static_cast<int32_t>(record);
        const size_t start = reader.Position();
        // The id and class code are needed to choose the class before the node exists, so they are
        // read through a separate reader and the main one is then set back to the record's start.
        cBPC_Reader peek = reader.Sub("node header", cKT_Comp_Base::HEADER_SIZE);
        const uint32_t id_word = peek.U32("id word");
        const uint32_t class_code = peek.U32("class code");
        if (reader.Failed() || peek.Failed()) return Refuse(shown, shown_record, reader.Failed() ? reader.Why() : peek.Why());
        // The node reads its whole record itself.
        reader.Seek("node record", start);
        // The kind is the top byte and the index the low 16 bits: 0x0400000C gives kind 4, index
        // 12. Bits 16 to 23 are not looked at here.
        const uint32_t kind = id_word >> 24;
        const uint32_t index = id_word & 0xFFFFu;
        if (kind != cKT_Comp_Base::KIND_COMPETITION && kind != cKT_Comp_Base::KIND_QUESTION) {
            return Refuse(shown, shown_record, "a node kind other than 1 or 4");
        }
        if (index == 0 || index > highest) return Refuse(shown, shown_record, "a node index outside 1 to the highest");
        // Kind and index have already been checked, so null here can only mean that the slot was
        // not free.
        cKT_Comp_Base* node = Create_Node(class_code, cKT_Comp_Base::Node_ID_From_Word(id_word));
        if (node == nullptr) return Refuse(shown, shown_record, "a node index given twice");
        // The node is already in the collection at this point, so a failed read needs no delete:
        // the Clear() inside Refuse removes it with the others.
        if (node->Load_Binary(reader) == 0 || reader.Failed()) return Refuse(shown, shown_record, reader.Why());
        if (node->Is_Competition_Node() && !calendar.Add_Entries(*static_cast<cKT_Competition*>(node))) {
            return Refuse(shown, shown_record, "a calendar day outside the calendar");
        }
    }

    fixtures = std::make_unique<cKT_Fix_System>();
    if (fixtures->Initialise() == 0) return Refuse(shown, 0, "no fixture system");
    // Installed only once Initialise has succeeded; from here on Clear() has to uninstall it
    // before deleting it.
    KT_Set_Fixtures(fixtures.get());

    if (Create_Question_Table(QUESTION_COUNT) == 0) {
        BPC_ErrorPrintf("Cant initialise the Competition Question System");
        return Refuse(shown, 0, "no question table");
    }
    if (!Link()) return Refuse(shown, 0, "a plug without its destination");

    // Only a whole structure counts its competitions into their definitions.
    for (int32_t index = 1; index <= GetHighest(); ++index) {
        const cKT_Competition* competition = Get_Competition(index);
        // The null argument asks only whether the definition exists. A competition without one is
        // kept but counted nowhere.
        if (competition != nullptr && competition->Get_Definition(nullptr)) {
            KT_Comp_Services().Count_Running_Competition(competition->definition);
        }
    }
    // This comes after Link, so the calendar is handed a system that holds competitions only.
    calendar.Set_Entry_Dates(*this);
    const BPC_PackedTime today = KT_Game_Core != nullptr ? KT_Game_Core->clock.packed_now : 0;
    for (int32_t index = 1; index <= GetHighest(); ++index) {
        if (cKT_Competition* competition = Get_Competition(index)) cKT_Comp_Calendar::Advance_Season_Dates(*competition, today);
    }
    return BPC_Error().GetCurrent();
}
