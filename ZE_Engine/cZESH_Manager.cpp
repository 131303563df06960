/** @file cZESH_Manager.cpp The shader manager: context, parameter table, programs, shader kinds and pass set-up. */
#include "cZESH_Manager.h"

#include <cstring>

#include "BPC_Debug.h"
#include "cBPC_Error.h"
#include "cBPC_Reader.h"
#include "cZE_Display.h"
#include "cZE_FrameBuffer_GL.h"
#include "cZE_GL.h"
#include "cZE_Interface.h"

// Holds the shader state of the engine: one runtime context, a table of parameters, the compiled
// programs and one shader for each kind. Initialise builds them in that order, since programs need
// the context and shaders name the programs they use. For drawing, BeginScene or Begin2D sets the
// GL state and writes new values into the parameters through Template, and ApplyDirtyParams then
// runs the apply methods of the changed ones. Errors gather in BPC_Error, which the set-up steps
// test before they go on. The light count follows from the fragment profile found in
// CreateContext.
int32_t ZESH_LightCount = 1;

namespace {
// Returns the result of SetError, so a caller can raise an error and leave in one statement.
int32_t Manager_Raise(int32_t code, int32_t line) { return BPC_Error().SetError(code, "cZESH_Manager", line); }

using namespace ZESH_ApplyMethods;

// One parameter of the table. The index decides its slot, not the place of the row: 61 stands
// between 52 and 53. The indices run from 1 to 70, each used once, and other code refers to
// parameters by these numbers. The second light's rows lie 10 above the first's, so kC is 16 for
// light 0 and 26 for light 1.
struct ParamRow {
    int32_t index;
    const char* name;
    int32_t type;
    // Called by ApplyDirtyParams when the value has changed; it has to fit the type of the row.
    ZESH_ApplyMethod apply;
};

// In the order of registration.
const ParamRow kParams[] = {
    {5, "ZESH_Matrix_InvModel", 9, ApplyMatrixInvModel},
    {4, "ZESH_Matrix_WorldViewProj", 9, ApplyMatrixWorldViewProj},
    {6, "ZESH_EyePosition", 5, ApplyFloat3},
    {3, "ZESH_Matrix_Model", 9, ApplyMatrixModel},
    {2, "ZESH_Matrix_ViewProj", 9, ApplyStateMatrix},
    {1, "ZESH_Matrix_2D", 9, ApplyMatrix2D},
    {7, "ZESH_Texture_Diffuse", 10, ApplyTextureUnit0},
    {8, "ZESH_Texture_Bump", 10, ApplyTextureUnit4},
    {9, "ZESH_Texture_Hem_Reflect", 10, ApplyTextureHemReflect},
    {10, "ZESH_Texture_Hem_Diffuse", 10, ApplyTextureHemDiffuse},
    {11, "ZESH_GlobalAmbient", 8, ApplyColour},
    {12, "ZESH_LightList[0].use_attenuation", 3, ApplyFloat},
    {13, "ZESH_LightList[0].light_type", 3, ApplyFloat},
    {14, "ZESH_LightList[0].position", 5, ApplyFloat3},
    {15, "ZESH_LightList[0].color", 8, ApplyColour},
    {16, "ZESH_LightList[0].kC", 3, ApplyFloat},
    {17, "ZESH_LightList[0].kL", 3, ApplyFloat},
    {18, "ZESH_LightList[0].kQ", 3, ApplyFloat},
    {19, "ZESH_LightList[0].direction", 5, ApplyFloat3},
    {20, "ZESH_LightList[0].cosInnerCone", 3, ApplyFloat},
    {21, "ZESH_LightList[0].cosOuterCone", 3, ApplyFloat},
    {22, "ZESH_LightList[1].use_attenuation", 3, ApplyFloat},
    {23, "ZESH_LightList[1].light_type", 3, ApplyFloat},
    {24, "ZESH_LightList[1].position", 5, ApplyFloat3},
    {25, "ZESH_LightList[1].color", 8, ApplyColour},
    {26, "ZESH_LightList[1].kC", 3, ApplyFloat},
    {27, "ZESH_LightList[1].kL", 3, ApplyFloat},
    {28, "ZESH_LightList[1].kQ", 3, ApplyFloat},
    {29, "ZESH_LightList[1].direction", 5, ApplyFloat3},
    {30, "ZESH_LightList[1].cosInnerCone", 3, ApplyFloat},
    {31, "ZESH_LightList[1].cosOuterCone", 3, ApplyFloat},
    {32, "ZESH_Material_Ke", 8, ApplyColour},
    {33, "ZESH_Material_Ka", 8, ApplyColour},
    {34, "ZESH_Material_Kd", 8, ApplyColour},
    {35, "ZESH_Material_Ks", 8, ApplyColour},
    {36, "ZESH_Material_Shininess", 3, ApplyFloat},
    {37, "ZESH_Material_Transparent", 3, ApplyFloat},
    {38, "ZESH_Material_Reflective_Level", 3, ApplyFloat},
    {39, "ZESH_Material_DoubleSided", 3, ApplyInt},
    {40, "ZESH_Text_Colour", 8, ApplyColour},
    {41, "ZESH_Text_Advance", 4, ApplyFloat2},
    {42, "ZESH_Tile_Colour", 8, ApplyColour},
    {43, "ZESH_Tile_Intensity", 3, ApplyFloat},
    {44, "ZESH_Sprite_Dims", 4, ApplyFloat2},
    {45, "ZESH_StartPos", 5, ApplyFloat3},
    {46, "ZESH_GEN_FLOAT_0", 3, ApplyFloat},
    {47, "ZESH_GEN_FLOAT_1", 3, ApplyFloat},
    {48, "ZESH_GEN_COL_0", 8, ApplyColour},
    {49, "ZESH_GEN_COL_1", 8, ApplyColour},
    {50, "ZESH_BackFace", 3, ApplyFloat},
    {51, "ZESH_Scaler", 3, ApplyFloat},
    {52, "ZESH_Selected", 3, ApplyFloat},
    {61, "ZESH_Timer", 3, ApplyFloat},
    {53, "ZESH_Wave0_Freq", 3, ApplyFloat},
    {54, "ZESH_Wave0_Amp", 3, ApplyFloat},
    {55, "ZESH_Wave0_Phase", 3, ApplyFloat},
    {56, "ZESH_Wave0_Dir", 4, ApplyFloat2},
    {57, "ZESH_Wave1_Freq", 3, ApplyFloat},
    {58, "ZESH_Wave1_Amp", 3, ApplyFloat},
    {59, "ZESH_Wave1_Phase", 3, ApplyFloat},
    {60, "ZESH_Wave1_Dir", 4, ApplyFloat2},
    {62, "ZESH_zonefade", 3, ApplyFloat},
    {63, "ZESH_zone_inner", 6, ApplyFloat4},
    {64, "ZESH_zone_outer", 6, ApplyFloat4},
    {65, "ZESH_MegaTex", 6, ApplyFloat4},
    {66, "ZESH_ZFLOAT_FX1", 3, ApplyFloat},
    {67, "ZESH_ZFLOAT_FX2", 3, ApplyFloat},
    {68, "ZESH_ZCOLF_FX1", 8, ApplyColour},
    {69, "ZESH_ZCOLF_FX2", 8, ApplyColour},
    {70, "ZESH_FX_MODE", 3, ApplyFloat},
};

// One program to load. The kind is 1 in the vertex rows and 2 in the fragment rows.
struct ProgramRow {
    int32_t kind;
    // The shader rows refer to programs by this name, so a change here must be made there too.
    const char* name;
    const char* file;
    const char* entry;
};

const ProgramRow kPrograms[] = {
    {1, "VP_2D_Col", "2D_Col.cgv", "NV40_VP_2D_Col"},
    {2, "FP_2D_Col", "2D_Col.cgf", "NV40_FP_2D_Col"},
    {1, "VP_2D_Tex", "2D_Tex.cgv", "NV40_VP_2D_Tex"},
    {2, "FP_2D_Tex", "2D_Tex.cgf", "NV40_FP_2D_Tex"},
    {1, "VP_WireFrame", "WireFrame.cgv", "main"},
    {2, "FP_WireFrame", "WireFrame.cgf", "main"},
    {1, "VP_Phong_Col", "Phong_Col.cgv", "main"},
    {2, "FP_Phong_Col", "Phong_Col.cgf", "main"},
    {1, "VP_Phong_Tex", "Phong_Tex.cgv", "main"},
    {2, "FP_Phong_Tex", "Phong_Tex.cgf", "main"},
    {1, "VP_Phong_RefCol", "Phong_RefCol.cgv", "main"},
    {2, "FP_Phong_RefCol", "Phong_RefCol.cgf", "main"},
    {1, "VP_Phong_RefTex", "Phong_RefTex.cgv", "main"},
    {2, "FP_Phong_RefTex", "Phong_RefTex.cgf", "main"},
    {1, "VP_Phong_BumpCol", "Phong_BumpCol.cgv", "main"},
    {2, "FP_Phong_BumpCol", "Phong_BumpCol.cgf", "main"},
    {1, "VP_Phong_BumpTex", "Phong_BumpTex.cgv", "main"},
    {2, "FP_Phong_BumpTex", "Phong_BumpTex.cgf", "main"},
    {1, "VP_Phong_BumpRefCol", "Phong_BumpRefCol.cgv", "main"},
    {2, "FP_Phong_BumpRefCol", "Phong_BumpRefCol.cgf", "main"},
    {1, "VP_Pin", "Pin.cgv", "main"},
    {2, "FP_Pin", "Pin.cgf", "main"},
    {1, "VP_Flag", "Flag.cgv", "main"},
    {2, "FP_Flag", "Flag.cgf", "main"},
    {1, "VP_HubTitle", "HubTitle.cgv", "main"},
    {2, "FP_HubTitle", "HubTitle.cgf", "main"},
    {1, "VP_HubNode", "HubNode.cgv", "main"},
    {2, "FP_HubNode", "HubNode.cgf", "main"},
    {1, "VP_ZPlane", "ZPlane.cgv", "main"},
    {2, "FP_ZPlane", "ZPlane.cgf", "main"},
    {1, "VP_ZPlane", "ZPlane.cgv", "main"},
    {2, "FP_ZPlane_MFX_Sepia", "ZPlane_MFX_Sepia.cgf", "main"},
    {1, "VP_ZPlane", "ZPlane.cgv", "main"},
    {2, "FP_ZPlane_MFX_Blur", "ZPlane_MFX_Blur.cgf", "main"},
    {1, "VP_ZPS", "ZPS.cgv", "main"},
    {2, "FP_ZPS", "ZPS.cgf", "main"},
    {1, "VP_ZPT", "ZPT.cgv", "main"},
    {2, "FP_ZPT", "ZPT.cgf", "main"},
    {1, "VP_ZPTileT", "ZPTileT.cgv", "main"},
    {2, "FP_ZPTileT", "ZPTileT.cgf", "main"},
    {1, "VP_ZPTileS", "ZPTileS.cgv", "main"},
    {2, "FP_ZPTileS", "ZPTileS.cgf", "main"},
    {1, "VP_ZPHub", "zphub.cgv", "main"},
    {2, "FP_ZPHub", "zphub.cgf", "main"},  // zphublow.cgf below the full resource set
};

// One shader kind, by its position in the table: row 1 is the wireframe, row 10 the flag.
// Inserting a row would shift the kinds that ChooseShaderKind, PassParam and DrawGrid give as
// plain numbers.
struct ShaderRow {
    const char* technique;
    const char* pass;
    // Both must be names from the program table. Several shaders may share a program, as the three
    // ZPLANE kinds from 13 to 15 share VP_ZPlane.
    const char* vertex;
    const char* fragment;
};

// By kind; kind 0 has none.
const ShaderRow kShaders[cZESH_Manager::SHADER_KINDS] = {
    {nullptr, nullptr, nullptr, nullptr},
    {"WIREFRAME", "PASS 1", "VP_WireFrame", "FP_WireFrame"},
    {"PHONG_COL", "PASS 1", "VP_Phong_Col", "FP_Phong_Col"},
    {"PHONG_TEX", "PASS 1", "VP_Phong_Tex", "FP_Phong_Tex"},
    {"PHONG_COLREF", "PASS 1", "VP_Phong_RefCol", "FP_Phong_RefCol"},
    {"PHONG_TEXREF", "PASS 1", "VP_Phong_RefTex", "FP_Phong_RefTex"},
    {"PHONG_BUMPCOL", "PASS 1", "VP_Phong_BumpCol", "FP_Phong_BumpCol"},
    {"PHONG_BUMPTEX", "PASS 1", "VP_Phong_BumpTex", "FP_Phong_BumpTex"},
    {"PHONG_BUMPREFCOL", "PASS 1", "VP_Phong_BumpRefCol", "FP_Phong_BumpRefCol"},
    {"PIN", "PASS 1", "VP_Pin", "FP_Pin"},
    {"FLAG", "FLAG", "VP_Flag", "FP_Flag"},
    {"HUBTITLE", "HUBTITLE", "VP_HubTitle", "FP_HubTitle"},
    {"HUBNODE", "HUBNODE", "VP_HubNode", "FP_HubNode"},
    {"ZPLANE", "ZPLANE", "VP_ZPlane", "FP_ZPlane"},
    {"ZPLANE_MFX_SEPIA", "ZPLANEMFXSEPIA", "VP_ZPlane", "FP_ZPlane_MFX_Sepia"},
    {"ZPLANE_MFX_BLUR", "ZPLANEMFXBLUR", "VP_ZPlane", "FP_ZPlane_MFX_Blur"},
    {"2D_COL", "PASS 1", "VP_2D_Col", "FP_2D_Col"},
    {"2D_TEX", "PASS 1", "VP_2D_Tex", "FP_2D_Tex"},
    {"PHONG_COL", "PASS 1", "VP_Phong_Col", "FP_Phong_Col"},
    {"ZPLANESOLID", "ZPLANESOLID", "VP_ZPS", "FP_ZPS"},
    {"ZPLANETEXTURED", "ZPLANETEXTURED", "VP_ZPT", "FP_ZPT"},
    {"ZPLANETILEDTEXTURED", "ZPLANETILEDTEXTURED", "VP_ZPTileT", "FP_ZPTileT"},
    {"ZPLANETILEDSOLID", "ZPLANETILEDSOLID", "VP_ZPTileS", "FP_ZPTileS"},
    {"ZPLANEHUB", "ZPLANEHUB", "VP_ZPHub", "FP_ZPHub"},
};

// The one parameter a pass may keep its own copy of, by kind.
int32_t PassParam(int32_t kind) {
    // The results are parameter indices: 4 is ZESH_Matrix_WorldViewProj, 9
    // ZESH_Texture_Hem_Reflect, 7 ZESH_Texture_Diffuse and 41 ZESH_Text_Advance.
    switch (kind) {
        case 1: return 4;
        case 4: return 9;
        case 17: return 7;
        default: return 41;
    }
}

// The runtime's error callback. It reads the text without clearing the error, so CheckCgError
// still finds it afterwards.
void PrintLastError() { BPC_Printf("%s", ZESH_Backend().GetLastErrorString()); }

// The resource set that picks the hub program; the resource manager installs its own.
int32_t NoResourceSet() { return 0; }
// Never null, so LoadPrograms calls it without a test. The default answers 0, which selects
// zphublow.cgf.
int32_t (*g_resource_set)() = NoResourceSet;
}  // namespace

// Must be called before Initialise to have an effect, because the answer is read while the
// programs load. Null puts the default back.
void ZESH_SetResourceSetSource(int32_t (*source)()) { g_resource_set = source ? source : NoResourceSet; }

// The newest manager becomes the current one, even while an older one still exists.
cZESH_Manager::cZESH_Manager() {
    current = this;
    Reset();
}

cZESH_Manager::~cZESH_Manager() {
    Reset();
    // Only cleared when it still points here; a manager made later stays current.
    if (current == this) current = nullptr;
}

// Returns the manager to its state before Initialise, for a rebuild or for the destructor. What
// was built last goes first: shaders, then programs, then the context they rest on.
void cZESH_Manager::Reset() {
    folder.clear();
    // Only this bit is cleared; the other flags survive a reset.
    flags &= ~FLAG_2D_PROJECTION;
    vertex_profile = fragment_profile = 0;
    reserved = 0;
    matrix_2d.SetIdentity();
    projection.SetIdentity();
    view_projection.SetIdentity();
    for (cZESH_Param& p : params) p.Reset();
    for (auto& s : shaders) s.reset();
    programs.clear();
    // The context goes to whichever runtime is installed now, so do not switch runtimes with
    // ZESH_SetBackend while a manager holds a context.
    if (context) ZESH_Backend().DestroyContext(context);
    context = 0;
    // Every reset takes a new stamp, so a stamp noted earlier shows that a reset has happened
    // since.
    reset_stamp = ZE_NextResetStamp();
}

// Builds everything from nothing and returns the current engine error. A fatal error after the
// context or the programs stops it there, leaving the shaders unbuilt.
int32_t cZESH_Manager::Initialise(const char* shader_folder) {
    // A second call drops the old context and all that was made in it before it starts again.
    if (context) Reset();
    folder = shader_folder ? shader_folder : "";
    CreateContext();
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    RegisterParams();
    ZE_GL().SetLineWidth(1.0f);
    // Gets the caller's pointer and not the stored copy, so a null folder is still seen as null
    // and raises BPC_ERR_FILE_LOAD.
    LoadPrograms(shader_folder);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    // Starts at 1 because kind 0 has no row. The array takes ownership of what CreateShader
    // returns.
    for (int32_t kind = 1; kind < SHADER_KINDS; ++kind) shaders[kind].reset(CreateShader(kind));
    return BPC_Error().GetCurrent();
}

int32_t cZESH_Manager::CreateContext() {
    cZESH_Backend& runtime = ZESH_Backend();
    // Set before the context is made, so that a failure in CreateContext itself is printed too.
    runtime.SetErrorCallback(PrintLastError);
    context = runtime.CreateContext();
    if (context == 0) return Manager_Raise(BPC_ERR_CG_CONTEXT, 1261);
    vertex_profile = runtime.GetLatestProfile(1);
    fragment_profile = runtime.GetLatestProfile(2);
    // The GLSL fragment profile 7101 gives two lights; ZESH_PROFILE_UNKNOWN, 6145, gives one. It
    // is set before the programs load.
    ZESH_LightCount = fragment_profile < 7001 ? 1 : 2;
    BPC_Printf("ZI Zuzire --> VERTEX PROFILE %d\n", vertex_profile);
    BPC_Printf("ZI Zuzire --> FRAGMENT PROFILE %d\n", fragment_profile);
    if (vertex_profile == ZESH_PROFILE_UNKNOWN || fragment_profile == ZESH_PROFILE_UNKNOWN)
        return Manager_Raise(BPC_ERR_CG_PROFILE, 1309);
    CheckCgError();
    // Both stages are switched on here and stay on until DisableProfiles.
    runtime.EnableProfile(vertex_profile);
    runtime.EnableProfile(fragment_profile);
    CheckCgError();
    return CheckCgError();
}

void cZESH_Manager::RegisterParams() {
    // Slot 0 gets no row, which is why the loops over the parameters begin at 1.
    for (const ParamRow& row : kParams) params[row.index].Register(row.name, 0, row.type, row.index, row.apply);
}

// Loads the programs in table order. The folder is only tested for null here; Load gets the bare
// file name.
int32_t cZESH_Manager::LoadPrograms(const char* shader_folder) {
    if (shader_folder == nullptr) return Manager_Raise(BPC_ERR_FILE_LOAD, 1341);
    if (context == 0) return Manager_Raise(BPC_ERR_BAD_PARAMS, 2302);
    for (const ProgramRow& row : kPrograms) {
        const bool hub = std::strcmp(row.file, "zphub.cgf") == 0;
        // Only the hub's fragment file depends on the resource set: 1 takes zphub.cgf, any other
        // answer zphublow.cgf. The program's name stays FP_ZPHub, so the shader table needs no
        // second row.
        const char* file = hub && g_resource_set() != 1 ? "zphublow.cgf" : row.file;
        // The list owns the program before it loads, so one that fails is kept as well and freed
        // by Reset. The raw pointer would stay good if the list grew, since only the owning
        // pointers move.
        cZESH_Program* program = programs.emplace_back(std::make_unique<cZESH_Program>()).get();
        program->Load(row.kind, file, row.name, row.entry);
        if (BPC_ISFATAL()) break;
    }
    return BPC_Error().GetCurrent();
}

// Returns the first match. VP_ZPlane is in the table three times, and a search for it finds the
// one loaded first. The manager keeps ownership, and Reset ends the pointer.
cZESH_Program* cZESH_Manager::FindProgram(const char* name) const {
    if (name == nullptr) return nullptr;
    for (const auto& p : programs)
        if (p->GetName() == name) return p.get();
    return nullptr;
}

// The caller owns the result. A kind out of range gives null, while kind 0 gives a shader without
// a technique.
cZESH_Shader* cZESH_Manager::CreateShader(int32_t kind) {
    if (kind < 0 || kind >= SHADER_KINDS) return nullptr;
    auto* shader = new cZESH_Shader();
    shader->SetShaderKind(kind);
    if (kind == 0) {
        BPC_ErrorPrintf("Unknown Shader Type");
        return shader;
    }
    const ShaderRow& row = kShaders[kind];
    cZESH_Pass* pass = shader->AddTechnique(row.technique)->AddPass();
    // The second entry is 0, which is no parameter's index.
    const int32_t indices[2] = {PassParam(kind), 0};
    cZESH_Pass::Setup(row.pass, pass, row.vertex, row.fragment, indices);
    // The failure is reported, but the shader is still returned, so its slot is not left empty.
    if (BPC_ISFATAL()) BPC_ErrorPrintf("Problem Adding Shader %d\n", kind);
    return shader;
}

// Picks a shader kind from the bytes of a material record. The tests run from the most to the
// least binding: special material IDs, then the wireframe switch, then the mix of textures and
// switches. Kind 2, plain colour, is the fallback, also for a null or short record.
int32_t cZESH_Manager::ChooseShaderKind(const uint8_t* record, size_t size) {
    constexpr size_t RECORD_SIZE = 340;
    if (record == nullptr || size < RECORD_SIZE) {
        Manager_Raise(BPC_ERR_BAD_PARAMS, 2410);
        return 2;
    }
    cBPC_Reader in(record, size);
    in.Seek("switch 2", 2);
    const uint8_t w = in.U8("switch 2");
    in.Seek("switch 4", 4);
    const uint8_t a = in.U8("switch 4");
    const uint8_t b = in.U8("switch 5");
    in.Seek("material cID", 12);
    // Only the low 16 bits are compared with the special IDs below, so 0x00012B52 counts as 11090.
    const uint32_t material_id = in.U32("material cID") & 0xFFFFu;
    uint32_t slots[5];
    bool layer = false;
    for (size_t i = 0; i < 5; ++i) {
        // The slots are 56 bytes apart from offset 16, with the ID 4 bytes in, so the five IDs lie
        // at 20, 76, 132, 188 and 244.
        in.Seek("texture slot", 16 + 56 * i + 4);
        slots[i] = in.U32("texture resource ID");
        // Both halves must be non-zero in the same slot: 0x00010002 counts, 0x00010000 and
        // 0x00000002 do not.
        layer = layer || ((slots[i] >> 16) != 0 && (slots[i] & 0xFFFFu) != 0);
    }
    // Any non-zero ID is enough here, a looser test than the one for layer. Slot 0 is the diffuse
    // texture and slot 4 the bump map.
    const bool diffuse = slots[0] != 0, bump = slots[4] != 0;
    if (material_id == 11090) return 10;
    if (material_id == 11091 || material_id == 11094) return 9;
    if (w) return 1;
    // From here on at least one slot holds a full ID or the switch at byte 4 is set.
    if (!layer && !a) return 2;
    if (!bump) {
        // With both switches set the diffuse texture is not used. With only the switch at byte 4
        // set, the choice falls through to kind 5.
        if (diffuse && a && b) return 2;
    } else if (diffuse) {
        return a && !b ? 2 : 7;
    } else {
        // With the switch at byte 5 set, neither line applies and the bump map is passed over: the
        // tests below then give kind 4 if the switch at byte 4 is set, and otherwise the warning.
        if (a && !b) return 8;
        if (!a && !b) return 6;
    }
    // Reached without a bump map, or with a bump map, no diffuse texture and the switch at byte 5
    // set.
    if (a) return diffuse ? 5 : 4;
    if (diffuse) return 3;
    // Left over here is a record with the switch at byte 4 clear and no diffuse texture, for
    // example one whose only texture is in slot 2.
    BPC_WarningPrintf("Cannot find Shader for this material");
    return 2;
}

// Moves a pending runtime error into the engine's error state. Reading the error clears it, so one
// failure is reported once. Without an error it returns the engine's current code, which may come
// from something earlier.
int32_t cZESH_Manager::CheckCgError() {
    cZESH_Backend& runtime = ZESH_Backend();
    const int32_t error = runtime.GetError();
    if (error == ZESH_NO_ERROR) return BPC_Error().GetCurrent();
    const char* text = runtime.GetErrorString(error);
    BPC_Printf("%s\n", text);
    if (error == ZESH_COMPILER_ERROR) {
        // The listing is copied and printed line by line. For "a\nb" the loop prints "a" from 0 to
        // 1 and "b" from 2 to 3, then start is 4 and it ends. An empty listing prints nothing.
        const std::string listing = runtime.GetLastListing();
        size_t start = 0;
        while (start < listing.size()) {
            size_t end = listing.find('\n', start);
            // The last line may lack a line break.
            if (end == std::string::npos) end = listing.size();
            BPC_Printf("%s\n", listing.substr(start, end - start).c_str());
            start = end + 1;
        }
    }
    BPC_ErrorPrintf("%s: %s\n", "Library.cgfx", text);
    // The same engine code is used for each runtime error, not just for a failed compile.
    return Manager_Raise(BPC_ERR_CGFX_COMPILE, 1239);
}

// Goes through the program-level parameters and disconnects the program's own copies of them.
int32_t cZESH_Manager::DisconnectProgramParams(cZESH_Program* program) {
    if (program == nullptr) return Manager_Raise(BPC_ERR_BAD_PARAMS, 2366);
    for (int32_t i = 1; i < PARAM_COUNT; ++i) {
        if (params[i].GetIndex() == 0 || !params[i].IsProgramLevel()) continue;
        // A program need not have a copy of each parameter. In the GLSL runtime a disconnected
        // handle is dead, so setting it later raises ZESH_INVALID_PARAMETER.
        if (const cZESH_Param* copy = program->GetParam(i)) ZESH_Backend().DisconnectParameter(copy->GetUniform());
        CheckCgError();
    }
    return BPC_Error().GetCurrent();
}

// Gives the value holder of one of the manager's own parameters for writing. What is written
// reaches a shader only once an apply method runs, which is why the set-up methods end with
// ApplyDirtyParams.
cZESH_Setting& cZESH_Manager::Template(int32_t index) {
    // Before Initialise the parameters hold no values; what is set then goes nowhere.
    static cZESH_Setting_Zfloat nowhere;
    cZESH_Setting* value = GetParam(index).GetValue();
    return value ? *value : nowhere;
}

// Hands drawing back to the fixed function. In the GLSL runtime the second call finds neither
// stage enabled and unbinds the pipeline.
void cZESH_Manager::DisableProfiles() {
    ZESH_Backend().DisableProfile(vertex_profile);
    ZESH_Backend().DisableProfile(fragment_profile);
}

// Runs the apply method of each changed parameter that is not program-level, in order of index.
// Without a change since the last call it touches nothing.
int32_t cZESH_Manager::ApplyDirtyParams() {
    for (int32_t i = 1; i < PARAM_COUNT; ++i) {
        cZESH_Param& p = params[i];
        if (p.IsProgramLevel() || p.GetApplyMethod() == nullptr || p.GetValue() == nullptr ||
            !p.GetValue()->IsChanged())
            continue;
        p.GetApplyMethod()(p);
        // A program that lacks a parameter is an ordinary case, so this one error is dropped;
        // others stay set for the return value.
        if (BPC_Error().GetCurrent() == BPC_ERR_SHADER_NO_PARAM) BPC_Error().ClearError();
        // The mark is cleared even when the apply method failed, so the value is not tried again
        // until it is next changed.
        p.GetValue()->ClearChanged();
    }
    return BPC_Error().GetCurrent();
}

// Sets up drawing in pixels. Without a display, or with one of zero size, it returns before
// changing anything.
void cZESH_Manager::Begin2D(bool flip) {
    cZE_Display* display = cZE_Display::GetCurrent();
    if (display == nullptr || display->GetWidth() == 0 || display->GetHeight() == 0) return;
    // Rounds down to an even size: 801 becomes 800. A size of 1 becomes 0, hence the tests before
    // the divisions below.
    const int32_t w = display->GetWidth() & ~1;
    const int32_t h = display->GetHeight() & ~1;
    const float bottom = flip ? 0.0f : static_cast<float>(h);
    const float top = flip ? static_cast<float>(h) : 0.0f;
    Zmat4f ortho;
    ortho.m[0] = w ? 2.0f / static_cast<float>(w) : 0.0f;
    // For 800 by 600 without flip, bottom is 600 and top 0, so m[5] is -1/300 and m[13] is 1: y =
    // 0 lands on 1, the upper edge, and y = 600 on -1. With flip the signs turn and y = 0 is the
    // lower edge.
    ortho.m[5] = h ? 2.0f / (top - bottom) : 0.0f;
    ortho.m[10] = -1.0f;
    // With m[0] at 2/800 this shift puts x = 0 on -1 and x = 800 on 1.
    ortho.m[12] = -1.0f;
    ortho.m[13] = h ? -(top + bottom) / (top - bottom) : 0.0f;
    ortho.m[14] = 0.0f;
    ZEGL& layer = ZE_GL();
    // With an interface the matrices are loaded through it, otherwise straight into the GL layer.
    if (cZE_Interface* ui = cZE_Interface::GetCurrent()) {
        ui->LoadIdentityProjection();
        ui->LoadProjectionMatrix(ortho.m);
        ui->LoadIdentityModelView();
    } else {
        layer.LoadIdentityProjection();
        layer.LoadProjectionMatrix(ortho.m);
        layer.LoadIdentityModelView();
    }
    matrix_2d = ortho;
    flags |= FLAG_2D_PROJECTION;

    Template(6).SetFloat3(0.0f, 0.0f, 0.0f);
    // The same matrix also goes to the shaders, as ZESH_Matrix_2D.
    Template(1).SetMatrix(matrix_2d.m);

    layer.SetEnabled(GL_CULL_FACE, false);
    layer.SetFrontFace(GL_CCW);
    layer.SetEnabled(GL_BLEND, true);
    layer.SetBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    layer.SetShadeModel(GL_SMOOTH);
    layer.SetDepthMask(false);
    // Without depth test or depth writes, what is drawn later covers what was drawn before.
    layer.SetEnabled(GL_DEPTH_TEST, false);
    layer.SetEnabled(GL_SCISSOR_TEST, false);
    layer.SetEnabled(GL_COLOR_MATERIAL, false);
    layer.DisableClientState(GL_VERTEX_ARRAY);
    layer.DisableClientState(GL_NORMAL_ARRAY);
    layer.DisableClientState(GL_COLOR_ARRAY);
    layer.DisableTexCoordArrays();
    layer.DisableTextures();

    // Diffuse, bump and the two hemisphere textures are emptied, so 2D drawing does not inherit
    // those of an earlier scene.
    for (int32_t index : {7, 8, 10, 9}) Template(index).SetTexture(nullptr);
    ApplyDirtyParams();
}

// Sets camera, matrices and GL state for a 3D scene. The scene must not be null; BeginScene checks
// that first. Without any camera it changes nothing and raises no error itself.
int32_t cZESH_Manager::Begin3D(cZESH_SceneView* scene, int32_t camera_flag) {
    cZESH_CameraView* camera = scene->GetActiveCamera();
    if (camera == nullptr) camera = scene->GetDefaultCamera();
    if (camera == nullptr) return BPC_Error().GetCurrent();
    // Comes before the matrices are read, as they are taken from the camera as it stands after
    // SetUp.
    camera->SetUp(camera_flag);
    const Zmat4f world = camera->GetWorldMatrix();
    // Elements 12 to 14 of the world matrix are its translation, which is the eye position.
    Template(6).SetFloat3(&world.m[12]);
    float ambient[4];
    ZESH_ArgbToRgba(scene->GetAmbient(), ambient);
    Template(11).SetColour(ambient);
    projection = camera->GetProjection();
    Zmat4f view;
    // The view is the inverse of the camera's placement: a camera moved to z = 10 shifts the world
    // by -10. A matrix that cannot be inverted gives the identity, so the product below still has
    // defined values.
    if (!Zmat4f::Invert(world, view)) view.SetIdentity();
    // Row vectors: the view applies first, then the projection.
    Zmat4f::Multiply(view_projection, view, projection);

    ZEGL& layer = ZE_GL();
    layer.SetFrontFace(GL_CCW);
    layer.SetEnabled(GL_BLEND, true);
    layer.SetBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    layer.SetShadeModel(GL_SMOOTH);
    layer.SetDepthMask(true);
    layer.SetEnabled(GL_DEPTH_TEST, true);
    layer.SetEnabled(GL_SCISSOR_TEST, false);
    layer.SetEnabled(GL_COLOR_MATERIAL, false);
    layer.DisableClientState(GL_VERTEX_ARRAY);
    layer.DisableClientState(GL_NORMAL_ARRAY);
    layer.DisableClientState(GL_COLOR_ARRAY);
    layer.DisableTexCoordArrays();
    layer.SetActiveTexture(0);

    Template(7).SetTexture(nullptr);
    Template(8).SetTexture(nullptr);
    cZE_Interface* ui = cZE_Interface::GetCurrent();
    cZE_Texture* panel = ui ? ui->GetPanelTexture1() : nullptr;
    // The interface's panel texture serves as the reflection map; without an interface it is null.
    Template(9).SetTexture(panel);
    return ApplyDirtyParams();
}

// Prepares a scene for drawing, by Begin2D or Begin3D according to its flags. The 3D branch then
// adds the viewport, which Begin3D leaves alone.
int32_t cZESH_Manager::BeginScene(cZESH_SceneView* scene, int32_t camera_flag) {
    if (scene == nullptr) return Manager_Raise(BPC_ERR_BAD_PARAMS, 1783);
    if (scene->GetFlags() & cZESH_SceneView::FLAG_2D) {
        // A 2D scene needs no camera. Begin2D returns nothing, so the current error is passed on
        // instead.
        Begin2D(false);
        return BPC_Error().GetCurrent();
    }
    Begin3D(scene, camera_flag);
    cZESH_CameraView* camera = scene->GetActiveCamera();
    if (camera == nullptr) camera = scene->GetDefaultCamera();
    // Begin3D passes over a missing camera in silence; here it becomes an error.
    if (camera == nullptr) return Manager_Raise(BPC_ERR_BAD_PARAMS, 1807);
    const Zmat4f world = camera->GetWorldMatrix();
    Template(6).SetFloat3(&world.m[12]);
    // A default-built matrix is the identity, so the inverse model matrix starts neutral.
    const Zmat4f identity;
    Template(5).SetMatrix(identity.m);

    ZEGL& layer = ZE_GL();
    layer.SetDepthMask(true);
    layer.SetEnabled(GL_DEPTH_TEST, true);
    layer.SetEnabled(GL_SCISSOR_TEST, false);
    layer.SetEnabled(GL_BLEND, true);
    layer.SetEnabled(GL_COLOR_MATERIAL, false);
    float rect[4];
    camera->GetViewport(rect);
    // The render target's size scales the camera's fractions (the window's without a frame buffer).
    cZE_Display* display = cZE_Display::GetCurrent();
    float width = display ? static_cast<float>(display->GetWidth()) : 0.0f;
    float height = display ? static_cast<float>(display->GetHeight()) : 0.0f;
    // The cast gives null both for no render target and for one of another type, and then the
    // window's size stands.
    if (const auto* target = dynamic_cast<const cZE_FrameBuffer_GL*>(layer.GetRenderTarget())) {
        width = static_cast<float>(target->GetWidth());
        height = static_cast<float>(target->GetHeight());
    }
    int32_t viewport[4];
    ZESH_ViewportToGL(rect, camera->IsViewportInPixels(), width, height, viewport);
    layer.SetViewport(viewport[0], viewport[1], viewport[2], viewport[3]);

    layer.SetFrontFace(GL_CCW);
    layer.SetBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    float ambient[4];
    ZESH_ArgbToRgba(scene->GetAmbient(), ambient);
    Template(11).SetColour(ambient);
    cZE_Interface* ui = cZE_Interface::GetCurrent();
    Template(9).SetTexture(ui ? ui->GetPanelTexture1() : nullptr);
    // After a fatal error the changed parameters are not applied and keep their marks.
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    return ApplyDirtyParams();
}

// Draws a whole scene: set-up, then the grid if its flag is set, then the nodes. The grid comes
// first and writes no depth, so the nodes can cover it.
int32_t cZESH_Manager::RenderScene(cZESH_SceneView* scene, int32_t camera_flag) {
    if (scene == nullptr) return Manager_Raise(BPC_ERR_BAD_PARAMS, 1783);
    if (cZESH_CameraView* camera = scene->GetActiveCamera()) camera->SetUp(camera_flag);
    BeginScene(scene, camera_flag);
    // Comes after BeginScene, which has already copied the scene's ambient colour into parameter
    // 11.
    scene->SetAmbient(255, 20, 20, 20);
    if (scene->GetFlags() & cZESH_SceneView::FLAG_GRID) DrawGrid();
    // BeginScene accepts the default camera, but the nodes are drawn only with an active one.
    if (scene->GetActiveCamera() == nullptr) return BPC_Error().GetCurrent();
    return scene->RenderNodes();
}

// Draws lines one unit apart on the plane y = 0. It uses view_projection, so Begin3D must have
// filled that for the same camera.
int32_t cZESH_Manager::DrawGrid() {
    ZEGL& layer = ZE_GL();
    layer.SetFrontFace(GL_CW);
    layer.SetEnabled(GL_DEPTH_TEST, false);
    layer.SetDepthMask(false);
    layer.SetEnabled(GL_BLEND, false);
    layer.SetEnabled(GL_COLOR_MATERIAL, true);
    layer.SetShadeModel(GL_FLAT);
    // Kind 4 is PHONG_COLREF. A missing shader and a missing technique end in the same error.
    cZESH_Shader* shader = GetShader(4);
    cZESH_Technique* technique = shader ? shader->GetCurrentTechnique() : nullptr;
    if (technique == nullptr) return BPC_Error().SetError(BPC_ERR_CGFX_TECHNIQUE, "cZESH_Shader", 259);
    // The grid lies in world space: no node moves it.
    const Zmat4f identity;
    // With an identity model matrix, world-view-projection is simply view_projection. The three
    // matrices are set before the technique begins.
    cZESH_Pass::SetMatrixParam(4, technique->GetPass(0), view_projection.m);
    cZESH_Pass::SetMatrixParam(3, technique->GetPass(0), identity.m);
    cZESH_Pass::SetMatrixParam(5, technique->GetPass(0), identity.m);
    technique->Begin(nullptr);
    const float colour[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    // Without an interface no line is drawn, but the technique still runs through its pass.
    if (cZE_Interface* ui = cZE_Interface::GetCurrent()) {
        // 101 steps with two lines each make 202 lines: one along x at z = fx and one along z at x
        // = fx, both from -50 to 50.
        for (int32_t x = -50; x <= 50; ++x) {
            const float fx = static_cast<float>(x);
            const float a0[3] = {-50, 0, fx}, a1[3] = {50, 0, fx};
            const float b0[3] = {fx, 0, -50}, b1[3] = {fx, 0, 50};
            ui->DrawLine3D(a0, a1, colour);
            ui->DrawLine3D(b0, b1, colour);
        }
    }
    technique->NextPass(nullptr);
    return BPC_Error().GetCurrent();
}
