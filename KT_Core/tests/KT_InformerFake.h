/** @file KT_InformerFake.h An inbox behind the informer seam that keeps its messages and records every call. */
#pragma once

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "cKT_IMBase.h"
#include "cKT_Informer_Queries.h"

namespace informer_test {

// Messages live on lines 1-100 as in the game's inbox; a message's template is its type's. Finders and removers
// keep the inbox's rules so that tests may count on them.
class cRecordingInformer : public cKT_Informer_Queries {
public:
    // Is_Full measures the held messages against this; the vector of lines is not sized to it but
    // grows as messages are placed.
    static constexpr int32_t LINES = 100;

    // One Add_Message as it was asked for. The message pointer does not own: the inbox's line
    // does, so it dangles once that message is removed.
    struct Call {
        int32_t type = 0;
        cID source;
        std::vector<cID> args;
        cKT_IMBase* message = nullptr;  // null when refused
    };

    // Records each call, made or refused, and copies its arguments, so the caller's array need not
    // outlive it. A refused type or a full inbox gives null. Extra_ID and Delay are not set here;
    // a test that wants them writes them through the returned pointer.
    cKT_IMBase* Add_Message(cID source, int32_t type, const cID* args, int32_t count) override {
        Call call;
        call.type = type;
        call.source = source;
        for (int32_t i = 0; args != nullptr && i < count; ++i) call.args.push_back(args[i]);
        if (refused.count(type) == 0 && !Is_Full()) {
            auto message = std::make_unique<cKT_IMBase>();
            message->Source_ID = source;
            message->Type = type;
            // Taken before the move, which leaves the local pointer null.
            call.message = message.get();
            Place(std::move(message));
        }
        calls.push_back(call);
        return call.message;
    }
    // Logs the request and leaves the message on its line. The type is read from it, so it must
    // not be null.
    void Move_To_Reserved_Line(cKT_IMBase* message) override { log.push_back("reserve " + std::to_string(message->Type)); }

    int32_t Find_Message(int32_t type, cID source) override {
        return First([&](const cKT_IMBase& m) { return m.Type == type && m.Source_ID == source; });
    }
    int32_t Find_Message_By_Value(int32_t type, uint32_t value) override {
        return First([&](const cKT_IMBase& m) { return m.Type == type && m.Extra_ID == value; });
    }
    int32_t Find_Message_By_Template(int32_t template_index) override {
        return First([&](const cKT_IMBase& m) { return m.Type == template_index; });
    }
    // With pending_only set, a message whose Delay is 0 is left out of the count.
    int32_t Count_Messages(int32_t type, cID person, bool pending_only) override {
        int32_t n = 0;
        for (const auto& m : lines)
            if (m && m->Type == type && m->Source_ID == person && (!pending_only || m->Delay != 0)) ++n;
        return n;
    }
    bool Is_Full() override { return Held() >= LINES; }

    void Remove_Messages_Attached_To(cID id) override {
        log.push_back("remove attached " + std::to_string(id.GetValue()));
        // 0 is what an unattached message may hold in Extra_ID, so a zero id removes nothing,
        // though the call is already logged.
        if (id.GetValue() == 0) return;
        Remove_If([&](const cKT_IMBase& m) { return m.Extra_ID == id.GetValue() && !Always_Kept(m); });
    }
    void Remove_Messages_From_Source(cID source) override {
        log.push_back("remove source " + std::to_string(source.GetValue()));
        // Neither the zero check nor the exemption of types 31-33 applies here: every message
        // whose source equals the given one goes.
        Remove_If([&](const cKT_IMBase& m) { return m.Source_ID == source; });
    }
    void Remove_Messages_Of_Type(int32_t type) override {
        log.push_back("remove type " + std::to_string(type));
        Remove_If([&](const cKT_IMBase& m) { return m.Type == type; });
    }
    void Remove_Messages_On_Club_Change(cID club) override {
        log.push_back("remove club change " + std::to_string(club.GetValue()));
        // Types 31-33 stay whatever they carry. For the rest the source's type decides, then the
        // type of the id packed in Extra_ID, then the club itself as source, then type 340.
        Remove_If([&](const cKT_IMBase& m) {
            if (Always_Kept(m)) return false;
            const uint16_t from = m.Source_ID.GetTypeIndex();
            const uint16_t extra = cID::FromValue(m.Extra_ID).GetTypeIndex();
            // These sources count only with a nonzero index, so an id with a type but no person
            // behind it does not remove its message; the chairman, press, match and fixture
            // sources below count with any index.
            const bool staff_or_player =
                m.Source_ID.GetItemIndex() != 0 &&
                (from == KTCORE_TYPEID_Coach || from == KTCORE_TYPEID_Scout || from == KTCORE_TYPEID_Physio ||
                 from == KTCORE_TYPEID_ComManager || from == KTCORE_TYPEID_Player);
            return staff_or_player || from == KTCORE_TYPEID_Chairman || from == KTCORE_TYPEID_Press ||
                   from == KTCORE_TYPEID_Match || from == KTCORE_TYPEID_Fixture ||
                   extra == KTCORE_TYPEID_TransOffer || extra == KTCORE_TYPEID_LoanOffer || m.Source_ID == club ||
                   m.Type == 340;
        });
    }
    void Resolve_Job_Offers() override {
        log.push_back("resolve job offers");
        Remove_If([](const cKT_IMBase& m) { return m.Type == 19 || (m.Type >= 248 && m.Type <= 250); });
    }

    // The inbox screen's selected line (0 for none), as the talks read it.
    bool Get_Current_Message(cKT_Message_Facts* message) override {
        // The return value tells whether the selected line holds a message, even when the caller
        // passes null and wants no facts.
        const cKT_IMBase* at = At(current_line);
        if (at == nullptr || message == nullptr) return at != nullptr;
        message->first = at->Source_ID;
        message->linked = static_cast<int32_t>(at->Extra_ID);
        message->reference = at->Extra_ID;
        return true;
    }

    // The message on a line (1-based), else null.
    cKT_IMBase* At(int32_t line) const {
        return line >= 1 && line <= static_cast<int32_t>(lines.size()) ? lines[line - 1].get() : nullptr;
    }
    int32_t Held() const {
        // Removals leave empty lines behind, so the vector's size would count too many.
        return static_cast<int32_t>(std::count_if(lines.begin(), lines.end(), [](const auto& m) { return m != nullptr; }));
    }
    // The calls that made a message of the type.
    std::vector<Call> Made(int32_t type) const {
        std::vector<Call> out;
        for (const Call& call : calls)
            if (call.type == type && call.message != nullptr) out.push_back(call);
        return out;
    }

    // A type put in here makes Add_Message return null, but the call is still recorded.
    std::set<int32_t> refused;      // types whose handler refuses
    std::vector<Call> calls;        // every Add_Message, made or refused
    std::vector<std::string> log;   // every removal and reserved-line request
    // Index i is line i + 1. A null entry is a line whose message was removed.
    std::vector<std::unique_ptr<cKT_IMBase>> lines;
    // Set by the test; removing the message leaves it as it is, and the line then reads as empty.
    int32_t current_line = 0;

private:
    static bool Always_Kept(const cKT_IMBase& m) { return m.Type >= 31 && m.Type <= 33; }
    void Place(std::unique_ptr<cKT_IMBase> message) {
        for (auto& line : lines)
            if (!line) {
                line = std::move(message);
                return;
            }
        lines.push_back(std::move(message));
    }
    template <typename Test>
    int32_t First(Test test) const {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] && test(*lines[i])) return static_cast<int32_t>(i) + 1;
        return NOT_FOUND;
    }
    template <typename Test>
    void Remove_If(Test test) {
        // Frees the message but keeps its entry, so the messages after it keep their line numbers.
        for (auto& line : lines)
            if (line && test(*line)) line.reset();
    }
};

}  // namespace informer_test
