/** @file cFR_Base.h The flow's nodes: the common base, the start node and the exception node. */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cID.h"
#include "cUI_FlowLink.h"

class cR2_Section;
class cUI_Base;

// One output of a node: the plug (0 the OK or default output), the node it leads to and the answer that selects it.
struct FR_Output {
    static constexpr int32_t NO_RESULT = -99999;
    int32_t plug = 0;
    cID target;
    int32_t result = NO_RESULT;
};

// What a node's Process answers.
enum : int32_t {
    FR_RUNNING = 1,
    FR_FINISHED = 2,
    FR_FAILED = 3,
    FR_INACTIVE = 6,
    FR_ROUTED = 7,
    FR_PENDING = 31299,
};

// Read's answers: 1 read, 0 a section it needs is missing, -1 the section holds what no file may (the node is dropped).
enum : int32_t { FR_READ_REFUSED = -1, FR_READ_MISSING = 0, FR_READ_OK = 1 };

class cFR_Base : public cUI_FlowNode {
public:
    // Flag bits; the UI's own names for bits 1 to 6 are the same bits.
    enum : uint32_t {
        FR_FADE = 1u << 0,
        FR_RETURN = 1u << 1,
        FR_ACTIVE = 1u << 2,
        FR_DONE = 1u << 3,
        FR_ENTRY_PENDING = 1u << 4,
        FR_DIALOG = 1u << 5,
        FR_PURGE = 1u << 6,
        FR_DISNONSYS = 1u << 26,
        FR_EXCEPTION_MENU = 1u << 27,
        FR_SHOWONLYME = 1u << 28,
        FR_ALLOW_BLUR = 1u << 29,
        FR_ALLOW_REENTRY = 1u << 30,
        FR_KEPT = 1u << 31,
    };
    // Bits 0 to 30: what a copy takes over.
    static constexpr uint32_t FR_COPIED = 0x7FFFFFFFu;
    static constexpr uint16_t NEW_NODE_INDEX = 9999;

    cFR_Base();
    ~cFR_Base() override;
    cFR_Base(const cFR_Base&) = delete;
    cFR_Base& operator=(const cFR_Base&) = delete;

    // The ID, flag bits 0 to 30, the source element and the outputs of src into dst; the context stays.
    static void Copy_To(const cFR_Base& src, cFR_Base& dst);
    // A new node of the same kind holding a copy of this one; null for the base.
    virtual cFR_Base* Clone() const { return nullptr; }
    // Nothing for itself; else this node cleared and made a copy of `other`.
    void Assign(const cFR_Base& other);
    virtual void Clear();

    cID Get_ID() const { return id; }
    void Set_ID(cID value) { id = value; }
    bool Get_Return() const { return Bit(FR_RETURN); }
    void Set_Return(int32_t on) { Put(FR_RETURN, on); }
    bool Is_Finished() const { return Bit(FR_DONE); }
    void Set_Finished(int32_t on) { Put(FR_DONE, on); }
    virtual bool Is_Menu() const { return false; }
    bool Is_Entry_Pending() const { return Bit(FR_ENTRY_PENDING); }
    void Set_Entry_Pending(int32_t on) { Put(FR_ENTRY_PENDING, on); }
    bool Is_Active() const { return Bit(FR_ACTIVE); }
    void Set_Active(int32_t on) { Put(FR_ACTIVE, on); }
    bool Is_Dialog() const { return Bit(FR_DIALOG); }
    void Set_Dialog(int32_t on) { Put(FR_DIALOG, on); }
    bool Is_IF() const;
    bool Can_Purge() const { return Bit(FR_PURGE); }
    void Set_Can_Purge(int32_t on) { Put(FR_PURGE, on); }
    bool Get_Fade() const { return Bit(FR_FADE); }
    void Set_Fade(int32_t on) { Put(FR_FADE, on); }
    bool Get_DisNonSys() const { return Bit(FR_DISNONSYS); }
    void Set_DisNonSys(int32_t on) { Put(FR_DISNONSYS, on); }
    bool Is_Exception_Menu() const { return Bit(FR_EXCEPTION_MENU); }
    void Set_Exception_Menu(int32_t on) { Put(FR_EXCEPTION_MENU, on); }
    bool Get_ShowOnlyMe() const { return Bit(FR_SHOWONLYME); }
    void Set_ShowOnlyMe(int32_t on) { Put(FR_SHOWONLYME, on); }
    bool Get_Allow_Blur() const { return Bit(FR_ALLOW_BLUR); }
    void Set_Allow_Blur(int32_t on) { Put(FR_ALLOW_BLUR, on); }
    bool Get_Allow_Reentry_On_Exit() const { return Bit(FR_ALLOW_REENTRY); }
    void Set_Allow_Reentry_On_Exit(int32_t on) { Put(FR_ALLOW_REENTRY, on); }

    // Draws the node where it shows; `counter` gathers the widget images the drawn scenes use.
    virtual int32_t Draw(int32_t& /*counter*/) { return 1; }
    // Finished 2, else active 1, else 6; `out` receives the node an IF node opened.
    virtual int32_t Process(cFR_Base*& out);
    virtual int32_t Is_Available() const { return 1; }
    // The node's keys from its section in "objects".
    virtual int32_t Read(cR2_Section& node);
    // The base copy and the kind's own fields; Assign_Kind clears this node first.
    virtual void Copy_Kind_To(cFR_Base& dst) const { Copy_To(*this, dst); }
    void Assign_Kind(const cFR_Base& other);

    // The first output with the plug, or with the result; null when none.
    const FR_Output* Find_Output(int32_t plug) const;
    const FR_Output* Find_Output_By_Result(int32_t value) const;
    int32_t Get_Output_Count() const { return static_cast<int32_t>(outputs.size()); }
    const std::vector<FR_Output>& Get_Outputs() const { return outputs; }
    void Set_Outputs(std::vector<FR_Output> list) { outputs = std::move(list); }
    cID Get_Context_ID() const override { return context; }
    void Set_Context_ID(cID value) { context = value; }
    cUI_Base* Get_Source_Element() const { return source; }
    void Set_Source_Element(cUI_Base* element) { source = element; }
    uint32_t Get_Flags() const { return flags; }

    // --- the UI's view ---
    cID GetID() const override { return id; }
    uint32_t GetFlags() const override { return flags; }
    void SetFlags(uint32_t value) override { flags = value; }
    bool IsMenuNode() const override { return Is_Menu(); }
    cUI_Base* GetSourceElement() const override { return source; }
    void SetContextID(cID value) override { context = value; }
    bool Find_Output(int32_t plug, cID& target) const override;
    int32_t Process() override;

protected:
    // The common keys of "object"; FR_READ_MISSING without it.
    int32_t Read_Common(cR2_Section& node);
    // The outputs of "outputs"; FR_READ_MISSING without it, FR_READ_REFUSED for more than the file can hold.
    int32_t Read_Outputs(cR2_Section& node);
    // A kind's Read from its two parts: refused when the outputs were, read when both were.
    static int32_t Read_Result(int32_t common, int32_t outputs);
    // A new node of the kind holding a copy of `self`.
    template <class Kind>
    static cFR_Base* Clone_Of(const Kind& self) {
        auto* copy = new Kind();
        self.Copy_Kind_To(*copy);
        return copy;
    }
    bool Bit(uint32_t bit) const { return (flags & bit) != 0; }
    void Put(uint32_t bit, int32_t on) { flags = (on & 1) != 0 ? (flags | bit) : (flags & ~bit); }

private:
    uint32_t flags = 0;
    cID id;
    std::vector<FR_Output> outputs;
    cID context;
    cUI_Base* source = nullptr;
};

// The single entry point: its first output leads to the first menu.
class cFR_Start : public cFR_Base {
public:
    ~cFR_Start() override { Clear(); }
    cFR_Base* Clone() const override;
    int32_t Read(cR2_Section& node) override;
};

// Names a run-time exception (its title) and, by its first output, the menu that rises for it.
class cFR_Exception : public cFR_Base {
public:
    ~cFR_Exception() override { Clear(); }
    cFR_Base* Clone() const override;
    void Clear() override;
    int32_t Read(cR2_Section& node) override;
    void Copy_Kind_To(cFR_Base& dst) const override;
    const std::string& Get_Title() const { return title; }
    void Set_Title(const std::string& text) { title = text; }

private:
    std::string title;
};

// Project keys read the way the file's rules say: a missing key, or one of another value type, is the default.
int32_t FR_ReadInt(cR2_Section& section, const char* name, int32_t default_value);
// The string key's text; empty when missing or not a string.
std::string FR_ReadString(cR2_Section& section, const char* name);
// n when `name` is `prefix`, n in decimal (1 or more, no leading zero) and `suffix`, letter case aside, as a search
// for that exact name would match it; 0 for any other name.
int32_t FR_NumberedName(const char* name, const char* prefix, const char* suffix);
