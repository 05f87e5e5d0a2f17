// Single-instance component bases. SceneSingleton goes with its scene; PersistentSingleton survives
// scene loads; LazySingleton finds or makes its instance on first use; KeyedSingleton keeps one
// instance per key. A second instance of the first two destroys its own node.
#pragma once
#include <map>
#include <string>
#include <typeinfo>

#include "engine/object/ref.h"
#include "engine/object/type_name.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace cb {

template <class T>
class SceneSingleton : public engine::Component {
public:
    static T* Instance() { return s_instance.Get(); }

protected:
    // A derived class with an Awake of its own must call this one: nothing else sets the instance,
    // and Instance would stay null.
    void Awake() override {
        // The comparison with this lets the registered instance pass if Awake runs again;
        // otherwise the live one keeps its place.
        if (T* live = Instance(); live && live != this) {
            GetNode()->Destroy();
            return;
        }
        s_instance = engine::Ref<T>(static_cast<T*>(this));
    }

private:
    static inline engine::Ref<T> s_instance;
};

template <class T>
class PersistentSingleton : public SceneSingleton<T> {
protected:
    void Awake() override {
        SceneSingleton<T>::Awake();
        // The base Awake leaves a duplicate unregistered, so this test keeps it from being carried
        // across scenes.
        if (SceneSingleton<T>::Instance() == this) this->GetNode()->KeepAcrossScenes();
    }
};

template <class T>
class LazySingleton : public engine::Component {
public:
    static T* Instance() {
        if (!s_instance) {
            // A component already in a scene is taken as it stands; the call to keep the node
            // across scenes is made just for a node created here.
            T* found = engine::Scenes::FindComponent<T>(true);
            if (!found) {
                engine::Node* node = engine::Node::Create(engine::ReadableTypeName(typeid(T).name()));
                node->KeepAcrossScenes();
                found = node->AddComponent<T>();
            }
            s_instance = engine::Ref<T>(found);
        }
        return s_instance.Get();
    }

private:
    static inline engine::Ref<T> s_instance;
};

template <class T>
class KeyedSingleton : public engine::Component {
public:
    static T* GetInstance(const std::string& key) {
        auto& map = Map();
        // An entry whose reference tests empty counts as missing: a new node is made and its
        // component replaces the entry under the same key.
        if (auto found = map.find(key); found != map.end() && found->second) return found->second.Get();
        engine::Node* node = engine::Node::Create(key);
        node->KeepAcrossScenes();
        T* made = node->AddComponent<T>();
        map[key] = engine::Ref<T>(made);
        return made;
    }
    static std::vector<T*> Instances() {
        std::vector<T*> out;
        // The map is sorted by key, so "b" made before "a" still comes out second. Empty
        // references stay in the map and are skipped.
        for (auto& [key, ref] : Map())
            if (ref) out.push_back(ref.Get());
        return out;
    }

private:
    static std::map<std::string, engine::Ref<T>>& Map() {
        static std::map<std::string, engine::Ref<T>> map;
        return map;
    }
};

}  // namespace cb
