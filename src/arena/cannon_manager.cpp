/*
 * Routes arena commands to the current cannon and turns the saved power-up levels into the levels,
 * prices and sprites the rest of the game asks for. LoadData picks the current cannon from the
 * saved type, and the load, reset and clip handlers then act on whatever CurCannon returns,
 * skipping a null one. Level queries go through GetCannonInf, which reads DataSystem and holds
 * each level at its table limit. Purchases go the other way: they raise the stored level first and
 * then notify the placed cannon.
 */
#include "arena/cannon_manager.h"

#include <algorithm>

#include "arena/base_cannon.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "flow/player_data/data_system.h"

ENG_COMPONENT(CannonManager);

namespace {

// Pointers to members, so one lookup by kind serves both the price and the limit without a switch
// in each.
struct KindFields {
    int32_t CannonPowerUpInf::*defaultCost;
    int32_t CannonPowerUpInf::*costPerLevel;
    int32_t CannonPowerUpInf::*limit;
};

// The three table columns of each kind, in enumeration order.
const KindFields* FieldsOf(CannonPowerUpType kind) {
    using I = CannonPowerUpInf;
    // Indexed by the integer value of the kind, so a new kind needs its row at the matching
    // position.
    static const KindFields kFields[] = {
        {&I::LevelPowerUpDefaultCost, &I::LevelPowerUpCostPerLevel, &I::LevelPowerUpLimit},
        {&I::ShellCountPowerUpDefaultCost, &I::ShellCountPowerUpCostPerLevel, &I::ShellCountPowerUpLimit},
        {&I::FireRatePowerUpDefaultCost, &I::FireRatePowerUpCostPerLevel, &I::FireRatePowerUpLimit},
        {&I::ShieldPowerUpDefaultCost, &I::ShieldPowerUpCostPerLevel, &I::ShieldPowerUpLimit},
        {&I::ItemChanceUpDefaultCost, &I::ItemChanceUpCostPerLevel, &I::ItemChanceUpLimit},
        {&I::ItemBoomUpDefaultCost, &I::ItemBoomUpCostPerLevel, &I::ItemBoomUpLimit},
        {&I::ItemShellRecoverDefaultCost, &I::ItemShellRecoverCostPerLevel, &I::ItemShellRecoverLimit},
    };
    int i = int(kind);
    // Null for a value outside the table; the callers turn that into -1, 0 or false.
    return i >= 0 && i < int(std::size(kFields)) ? &kFields[i] : nullptr;
}

} // namespace

void CannonManager::LoadData() { ChangeCannon(DataSystem::CannonType()); }

void CannonManager::ChangeCannon(CannonType type) {
    // The type is recorded even if no placed cannon has it; _curCannon then keeps its former
    // value.
    _curCannonType = type;
    if (BaseCannon* cannon = GetCannon(type)) _curCannon = cannon;
}

// The first live match in _cannons wins. A miss logs a warning and returns null, so callers must
// check.
BaseCannon* CannonManager::GetCannon(CannonType type) {
    for (auto& h : _cannons)
        if (BaseCannon* cannon = h.get(); cannon && cannon->cannonType() == type) return cannon;
    eng::Log::Warning("CannonManager: can't find " + eng::EnumName(type) + " cannon.");
    return nullptr;
}

void CannonManager::ShowCannon() {
    // Activated before the clip plays, because the end of the "hide" clip leaves the object
    // inactive.
    if (BaseCannon* cannon = CurCannon()) cannon->sceneObject()->SetActive(true);
    if (eng::AnimationPlayer* anim = _animComp.get()) {
        anim->Stop();
        anim->Play("show");
    }
}

// Only starts the clip. Its events do the rest: the start handler calls Hide on the cannon, and
// the finish handler deactivates the object.
void CannonManager::HideCannon() {
    if (eng::AnimationPlayer* anim = _animComp.get()) anim->Play("hide");
}

void CannonManager::LoadCannon(bool inTeaching) {
    if (BaseCannon* cannon = CurCannon()) cannon->Load(inTeaching);
}
void CannonManager::UnloadCannon() {
    if (BaseCannon* cannon = CurCannon()) cannon->Unload();
}
void CannonManager::ResetCannon() {
    if (BaseCannon* cannon = CurCannon()) cannon->Reset();
}
void CannonManager::ReviveCannon() {
    if (BaseCannon* cannon = CurCannon()) cannon->Revive();
}

CannonInf CannonManager::GetCannonInf(CannonType type) {
    if (type != CannonType::Single) return CannonInf{};
    // A stored level past its kind's limit plays as the limit: rings, shells and reload
    // come from the table's range only. A table without a limit holds nothing back.
    const CannonManager* manager = Instance();
    // With a limit of 10, a stored 14 plays as 10 and a stored 6 stays 6. With no manager in the
    // scene the limit counts as 0, so the stored level passes through.
    auto held = [&](CannonPowerUpType kind, int32_t level) {
        int32_t limit = manager ? manager->GetCannonLimit(type, kind) : 0;
        return limit >= 1 ? std::min(level, limit) : level;
    };
    using K = CannonPowerUpType;
    // The arguments are positional, so their order must follow the CannonInf constructor.
    return CannonInf(held(K::Level, DataSystem::SingleCannonLevel()), held(K::ShellCount, DataSystem::SingleCannonShellCount()),
                     held(K::FireRate, DataSystem::SingleCannonFireRateLevel()),
                     held(K::Shield, DataSystem::SingleCannonShieldLevel()), held(K::Item_Chance, DataSystem::ItemChanceLevel()),
                     held(K::Item_Boom, DataSystem::ItemBoomLevel()),
                     held(K::Item_ShellRecover, DataSystem::ItemShellRecoverLevel()));
}

// Returns the level after the limit is applied, which can be lower than the stored one.
int32_t CannonManager::GetCannonLevel(CannonType type, CannonPowerUpType kind) {
    CannonInf inf = GetCannonInf(type);
    switch (kind) {
    case CannonPowerUpType::Level: return inf.Level;
    case CannonPowerUpType::ShellCount: return inf.ShellCount;
    case CannonPowerUpType::FireRate: return inf.FireRateLevel;
    case CannonPowerUpType::Shield: return inf.ShieldLevel;
    case CannonPowerUpType::Item_Chance: return inf.ItemChanceLevel;
    case CannonPowerUpType::Item_Boom: return inf.ItemBoomLevel;
    case CannonPowerUpType::Item_ShellRecover: return inf.ItemShellRecoverLevel;
    }
    return -1;
}

// Points into _powerUpInfs, so the result must not be kept across a change to that vector.
const CannonPowerUpInf* CannonManager::FindPowerUpInf(CannonType type) const {
    for (const CannonPowerUpInf& inf : _powerUpInfs)
        if (inf.cannonType == type) return &inf;
    return nullptr;
}

CannonPowerUpInf CannonManager::GetCannonPowerUpInf(CannonType type) const {
    const CannonPowerUpInf* inf = FindPowerUpInf(type);
    // A type without a row gets a default record instead of an error.
    return inf ? *inf : CannonPowerUpInf{};
}

int32_t CannonManager::GetCannonLimit(CannonType type, CannonPowerUpType kind) const {
    const KindFields* f = FieldsOf(kind);
    if (!f) return -1;
    return GetCannonPowerUpInf(type).*(f->limit);
}

int32_t CannonManager::GetUnlcokCost(CannonType type) const { return GetCannonPowerUpInf(type).UnlockCost; }

int32_t CannonManager::GetPowerUpCost(CannonType type, CannonPowerUpType kind) const {
    const KindFields* f = FieldsOf(kind);
    if (!f) return 0;
    // With a default cost of 100 and 50 per level, level 1 costs 100 and level 3 costs 100 + 50 *
    // 2 = 200.
    CannonPowerUpInf inf = GetCannonPowerUpInf(type);
    // 64-bit, held at the top: a stored level far past its limit must not wrap to a low price.
    int64_t cost = int64_t(inf.*(f->defaultCost)) + int64_t(inf.*(f->costPerLevel)) * (int64_t(GetCannonLevel(type, kind)) - 1);
    return int32_t(std::clamp<int64_t>(cost, INT32_MIN, INT32_MAX));
}

bool CannonManager::IsMaxLevel(CannonType type, CannonPowerUpType kind) const {
    if (!FieldsOf(kind)) return false;
    // A level stored past its limit arrives here already held at the limit, so it still compares
    // as reached.
    return GetCannonLevel(type, kind) >= GetCannonLimit(type, kind);
}

bool CannonManager::IsUnlock(CannonType type) {
    return type == CannonType::Single && DataSystem::SingleCannonIsUnlock();
}

std::string CannonManager::GetCannonBodyTexture(CannonType type, CannonBodyType bodyType, int32_t level) const {
    const std::vector<CannonTexture>* table = nullptr;
    switch (bodyType) {
    case CannonBodyType::Barrel: table = &_barrelTextures; break;
    case CannonBodyType::Muzzle: table = &_muzzleTextures; break;
    case CannonBodyType::Shield: table = &_shieldTextures; break;
    }
    if (!table) return {};
    const CannonTexture* entry = nullptr;
    // No break here: if a type is listed twice, the last entry wins, unlike the cost table, where
    // the first does.
    for (const CannonTexture& t : *table)
        if (t.Type == type) entry = &t;
    if (!entry || entry->Status.empty()) return {};
    std::string candidate;
    for (const CannonTextureStatus& s : entry->Status) {
        // Relies on rows sorted by ascending level. With rows at 1, 5 and 10, level 7 takes the
        // row at 5. A reached row with no texture of its own falls back to the first row's.
        if (level < s.Level) break;
        candidate = s.Texture.empty() ? entry->Status.front().Texture : s.Texture;
    }
    return candidate;
}

void CannonManager::CannonPowerUp(CannonType cannonType, CannonPowerUpType kind) {
    if (cannonType == CannonType::Single) SingleCannonPowerUp(kind);
}

void CannonManager::SingleCannonPowerUp(CannonPowerUpType kind) {
    // Works on the stored level, not the held one, and stops at INT32_MAX instead of overflowing.
    // Neither price nor limit is checked here, so that is up to the caller.
    auto up = [](int32_t v) { return v < INT32_MAX ? v + 1 : v; };
    switch (kind) {
    case CannonPowerUpType::Level: DataSystem::SetSingleCannonLevel(up(DataSystem::SingleCannonLevel())); break;
    case CannonPowerUpType::ShellCount:
        DataSystem::SetSingleCannonShellCount(up(DataSystem::SingleCannonShellCount()));
        break;
    case CannonPowerUpType::FireRate:
        DataSystem::SetSingleCannonFireRateLevel(up(DataSystem::SingleCannonFireRateLevel()));
        break;
    case CannonPowerUpType::Shield:
        DataSystem::SetSingleCannonShieldLevel(up(DataSystem::SingleCannonShieldLevel()));
        break;
    case CannonPowerUpType::Item_Chance: DataSystem::SetItemChanceLevel(up(DataSystem::ItemChanceLevel())); break;
    case CannonPowerUpType::Item_Boom: DataSystem::SetItemBoomLevel(up(DataSystem::ItemBoomLevel())); break;
    case CannonPowerUpType::Item_ShellRecover:
        DataSystem::SetItemShellRecoverLevel(up(DataSystem::ItemShellRecoverLevel()));
        break;
    // An unknown kind leaves before the cannon is told of an upgrade.
    default: return;
    }
    for (auto& h : _cannons)
        if (BaseCannon* cannon = h.get(); cannon && cannon->cannonType() == CannonType::Single) {
            // Called after the new level is stored, so levels read during the upgrade include it.
            // The search is done here rather than through GetCannon, so an absent cannon causes no
            // warning.
            cannon->Upgrade();
            break;
        }
}

void CannonManager::UnlockCannon(CannonType type) {
    if (type == CannonType::Single) UnlockSingleCannon();
}

void CannonManager::UnlockSingleCannon() { DataSystem::SetSingleCannonIsUnlock(true); }

void CannonManager::OnCannonShowAnimFnishedHandler() {
    if (BaseCannon* cannon = CurCannon()) cannon->Showed();
    std::vector<std::function<void()>> slot;
    // Emptied before the steps run, so a step that adds another one does not disturb this loop;
    // the addition waits for the next "show" clip.
    slot.swap(showFinsihed);
    for (auto& step : slot)
        if (step) step();
}

void CannonManager::OnCannonHideAnimStartHandler() {
    if (BaseCannon* cannon = CurCannon()) cannon->Hide();
}

void CannonManager::OnCannonHideAnimFinishedHandler() {
    if (BaseCannon* cannon = CurCannon()) cannon->sceneObject()->SetActive(false);
}

BaseCannon* CannonManager::CurCannon() const { return _curCannon.get(); }
