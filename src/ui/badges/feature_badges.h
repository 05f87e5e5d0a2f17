// A feature's own badges: the checks that light its nodes of the badge tree from its state, run at
// the lobby's sweep, after a change of the wallet and on what the feature announces. A feature
// derives its set in its own folder and registers it; the badge manager makes one of each set over
// its tree and runs them, so a feature's badges need no edit of the lobby.
//
//     class VanguardBadges : public FeatureBadges { ... };
//     const FeatureBadgesRegistration<VanguardBadges> kVanguardBadges("Vanguard");
//
// A screen of the feature runs one check itself through `FeatureBadges::Find<VanguardBadges>()`.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/managers/managers.h"
#include "ui/badges/red_dot_tree.h"

namespace cb {

enum class ECurrencyType : int32_t;

// The currencies whose amounts changed since the wallet's checks last ran: one, or every change
// that the badge manager held back while its checks were paused.
class WalletChanges {
public:
    void Add(ECurrencyType type);
    bool Has(ECurrencyType type) const;
    bool Empty() const { return _changed.empty(); }

private:
    std::vector<ECurrencyType> _changed;
};

class FeatureBadges {
public:
    explicit FeatureBadges(RedDotTree& tree) : _tree(tree) {}
    virtual ~FeatureBadges() = default;
    FeatureBadges(const FeatureBadges&) = delete;
    FeatureBadges& operator=(const FeatureBadges&) = delete;

    // Every badge of the feature, from the player's state as it stands.
    virtual void CheckAll() = 0;
    // What the sweep runs first, in every set before any set's `CheckAtSweep`: a summary node set
    // straight from the feature's state, which its children, checked later, then correct.
    virtual void CheckBeforeSweep() {}
    // What the lobby's sweep runs; a feature that runs its checks itself leaves it out.
    virtual void CheckAtSweep() { CheckAll(); }
    // The checks that depend on what the wallet holds, told which currencies changed; the manager
    // batches them while paused.
    virtual void CheckAfterWalletChange(const WalletChanges& /*changed*/) {}
    // The badges of the feature's own passes, run with every check of the passes' badges.
    virtual void CheckPasses() {}
    // Subscribes to what the badges follow, or leaves it; the tree's owner calls both.
    virtual void Wire(bool /*subscribe*/) {}

    // The set of type T over the live badge tree (or over the tree given), or null.
    template <class T>
    static T* Find() {
        return In<T>(Managers::FindAs<RedDotTree>());
    }
    template <class T>
    static T* In(RedDotTree* tree) {
        return tree ? dynamic_cast<T*>(tree->FindFeatureBadges(typeid(T))) : nullptr;
    }

protected:
    RedDotTree& Tree() const { return _tree; }
    void SetActive(const std::string& nodeID, bool isActive) { _tree.SetRedDotActive(nodeID, isActive); }

    // Joins a feature's signal, or leaves it: the listener belongs to the tree's owner, which
    // leaves the signal whole, so a set wires each signal once.
    template <class Signal, class Fn>
    void WireFeatureSignal(bool subscribe, Signal& signal, Fn&& fn) {
        const engine::Object* owner = _tree.ListenerOwner();
        if (!owner) return;
        if (subscribe)
            signal.Connect(owner, std::forward<Fn>(fn));
        else
            signal.DisconnectOwner(owner);
    }

private:
    RedDotTree& _tree;
};

namespace detail {
using MakeFeatureBadges = std::unique_ptr<FeatureBadges> (*)(RedDotTree& tree);
void RegisterFeatureBadges(const char* feature, MakeFeatureBadges make);
// One of each registered set over the tree, ordered by feature name so that a run does not depend
// on the order in which the program was linked.
std::vector<std::unique_ptr<FeatureBadges>> MakeRegisteredFeatureBadges(RedDotTree& tree);
}  // namespace detail

template <class T>
class FeatureBadgesRegistration {
public:
    explicit FeatureBadgesRegistration(const char* feature) {
        detail::RegisterFeatureBadges(feature, [](RedDotTree& tree) -> std::unique_ptr<FeatureBadges> {
            return std::make_unique<T>(tree);
        });
    }
};

}  // namespace cb
