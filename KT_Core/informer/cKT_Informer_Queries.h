/** @file cKT_Informer_Queries.h What the game core asks of the inbox: new messages, and finding and removing them. */
#pragma once

#include <cstdint>

#include "cID.h"

class cKT_IMBase;

// What the event checks read of the inbox's current message.
struct cKT_Message_Facts {
    cID first;               // the message's first ID (a player for most messages)
    int32_t linked = 0;      // its linked value
    uint32_t reference = 0;  // the transfer offer it refers to
};

// The informer answers through the installed instance, else through the running core's inbox; without either
// this base holds no messages, refuses every new one and finds nothing.
class cKT_Informer_Queries {
public:
    static constexpr int32_t NOT_FOUND = -1;

    cKT_Informer_Queries() = default;
    virtual ~cKT_Informer_Queries() = default;
    cKT_Informer_Queries(const cKT_Informer_Queries&) = delete;
    cKT_Informer_Queries& operator=(const cKT_Informer_Queries&) = delete;

    // Whether the inbox holds a message of the type attached to the object.
    virtual bool Has_Message(int32_t type, cID attached);
    // Posts a message of the type from the sender with up to two attachments (none: an empty ID).
    virtual void Post_Message(int32_t type, cID from, cID attached, cID second);
    // Posts a message whose text shows the subject and two numbers; false when the inbox refused it.
    virtual bool Post_Numbers_Message(int32_t type, cID from, cID subject, int32_t first, int32_t second);

    // A new message of the type from the source about the `count` argument ids (the type's handler decides how
    // many it reads). Null when the inbox is full, or the type's handler or the user's filter refuses it. The
    // caller may then set the message's Extra_ID, Delay and Flags; the message stays the inbox's.
    virtual cKT_IMBase* Add_Message(cID source, int32_t type, const cID* args, int32_t count);
    // After a message of this type is made the inbox keeps it on its reserved line when that line is free.
    static constexpr int32_t TYPE_RESERVED_LINE = 1670;
    virtual void Move_To_Reserved_Line(cKT_IMBase* message);

    // The line of the first message of the type from the source, else NOT_FOUND.
    virtual int32_t Find_Message(int32_t type, cID source);
    // The line of the first message of the type whose Extra_ID is the value, else NOT_FOUND.
    virtual int32_t Find_Message_By_Value(int32_t type, uint32_t value);
    // The line of the first message drawn from the template, else NOT_FOUND.
    virtual int32_t Find_Message_By_Template(int32_t template_index);
    // Messages of the type whose source is the person; only those not yet delivered when `pending_only`.
    virtual int32_t Count_Messages(int32_t type, cID person, bool pending_only);
    // Whether no message line is free.
    virtual bool Is_Full();

    // Every message whose Extra_ID is the id (types 31-33 stay); nothing for an empty id.
    virtual void Remove_Messages_Attached_To(cID id);
    virtual void Remove_Messages_From_Source(cID source);
    virtual void Remove_Messages_Of_Type(int32_t type);
    // The messages that lose their meaning when the user is sacked or changes club.
    virtual void Remove_Messages_On_Club_Change(cID club);
    // Accepts the job offers waiting in the inbox (types 19, 248-250) and removes them.
    virtual void Resolve_Job_Offers();
    // False when there is no current message.
    virtual bool Get_Current_Message(cKT_Message_Facts* message);
    // A new message of the type from the source about `count` values, keeping `linked` as its Extra_ID.
    virtual void Post_Values_Message(int32_t type, cID from, const int32_t* values, int32_t count, int32_t linked);
};

// The installed instance (never null).
cKT_Informer_Queries& KT_Informer_Queries();
// Installs an instance, or the empty answers again with null; the caller keeps ownership.
void KT_Set_Informer_Queries(cKT_Informer_Queries* queries);
