/** @file cKT_IMBase.h A message in the inbox. */
#pragma once

#include <cstdint>
#include <string>

#include "cID.h"

class cKT_ISMessageTemplate;
class cKT_ISMessageTemplates;

class cKT_IMBase {
public:
    // The saved record of one message.
    static constexpr int32_t RECORD_SIZE = 620;
    static constexpr int32_t TEXT_OFFSET = 4;
    static constexpr int32_t TEXT_FIELD = 350;
    static constexpr int32_t SHORT_TEXT_OFFSET = 354;
    static constexpr int32_t EXTRA_TEXT_OFFSET = 481;
    static constexpr int32_t SHORT_FIELD = 127;
    static constexpr int32_t EXTRA_ID_OFFSET = 608;
    static constexpr int32_t TYPE_OFFSET = 612;
    static constexpr int32_t TEMPLATE_OFFSET = 616;
    static constexpr size_t TEXT_MAX = 348;
    static constexpr size_t SHORT_MAX = 126;
    // The one expansion buffer all messages share.
    static constexpr size_t EXPANSION_SIZE = 2048;

    cKT_IMBase();
    virtual ~cKT_IMBase();
    cKT_IMBase(const cKT_IMBase&) = delete;
    cKT_IMBase& operator=(const cKT_IMBase&) = delete;

    cID Get_ID() const { return id; }
    void Set_ID(cID new_id) { id = new_id; }

    // Returns the current error index and does nothing else.
    virtual int32_t Update();
    // Frees the texts and zeroes every field.
    virtual void Clear();
    virtual bool Is_News() const { return false; }
    virtual bool Is_Alert() const { return false; }
    virtual bool Is_Accept_Reject() const { return false; }

    // The template of the message's type (not the drawn one), or null with the collection's messages.
    cKT_ISMessageTemplate* Get_Type_Template(const cKT_ISMessageTemplates& templates) const;
    // The drawn template's own first and second texts (null without a template).
    const char* Get_Template_Text() const;
    const char* Get_Template_Short_Text() const;

    // Expands the drawn template's texts against the message tokens.
    void Build_Texts();

    // Writes the message into a zeroed 620-byte record; texts longer than their fields are cut there.
    void Serialise_Out(uint8_t* record) const;
    // Fills the message from a record; `drawn` is the template the record names.
    void Serialise_In(const uint8_t* record, cKT_ISMessageTemplate* drawn);
    // What a record names, for the loader to check before it makes the message.
    static int32_t Record_Type(const uint8_t* record);
    static int32_t Record_Template_Index(const uint8_t* record);

    cID id;
    cID Source_ID;          // who the message comes from or is about; its type tells the kind of sender
    uint8_t Delay = 0;      // days until it is delivered; 0 once delivered
    int32_t Type = 0;       // the message type it was made with
    std::string Text;       // empty: no text
    std::string Short_Text;
    std::string Extra_Text;
    cKT_ISMessageTemplate* Template = nullptr;  // the drawn template; the informer's
    int32_t Template_Index = 0;  // its line in the tables, kept while the tables are reloaded and the pointer let go
    uint32_t Extra_ID = 0;  // an id the creator keeps on the message (an offer, a loan ...); 0 at creation
    uint32_t Flags = 0;     // bit 0: the inbox does not run the type's open action
};

// A new message of the class for a template kind (0 text, 1 news, 2 alert, 3 accept or reject; others text).
cKT_IMBase* KT_New_Message(int32_t kind);
