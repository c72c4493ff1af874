/*
 * Serves texts and object templates by name. A registered text wins over a file of the same name
 * under the assets folder, and such files are read again on each call. A template is a builder run
 * on a new root object, so a copy is made by running code, not by cloning.
 */
#include "platform/core/Resources.h"

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

void Resources::RegisterText(std::string name, std::string text) { texts_[std::move(name)] = std::move(text); }

std::optional<std::string> Resources::LoadText(std::string_view name) const {
    if (const auto it = texts_.find(name); it != texts_.end()) return it->second;
    if (assetsFolder_.empty() || name.empty()) return std::nullopt;
    namespace fs = std::filesystem;
    const fs::path relative(name);
    if (relative.is_absolute()) return std::nullopt;
    // Whole path components are compared: "a/../b.txt" is refused although it would stay inside,
    // while "a..b.txt" passes.
    for (const auto& part : relative) {
        if (part == "..") return std::nullopt;  // names stay inside the assets folder
    }
    std::string text;
    std::string error;
    if (!ReadFileCapped((fs::path(assetsFolder_) / relative).string(), FileCaps::kAsset, text, &error)) {
        // A missing file is an ordinary miss and stays silent; only a path that exists but could
        // not be read is logged.
        if (fs::exists(fs::path(assetsFolder_) / relative)) LogError("resources: " + error);
        return std::nullopt;
    }
    return text;
}

void Resources::RegisterTemplate(std::string name, TemplateBuilder builder) {
    templates_[std::move(name)] = std::move(builder);
}

bool Resources::HasTemplate(std::string_view name) const { return templates_.find(name) != templates_.end(); }

GameObject* Resources::Instantiate(std::string_view name, const Vec3& position, const Quat& rotation,
                                   GameObject* parent) {
    const auto it = templates_.find(name);
    if (it == templates_.end()) {
        LogError("Instantiate: no template named '" + std::string(name) + "'");
        return nullptr;
    }
    Scene* scene = parent != nullptr ? &parent->GetScene() : engine_.Scenes().ActiveScene();
    if (scene == nullptr) {
        LogError("Instantiate: no active scene for '" + std::string(name) + "'");
        return nullptr;
    }
    Engine::BuildScope scope(engine_);
    GameObject* root = scene->CreateObject(std::string(name), parent);
    if (it->second) it->second(*root);
    // Set after the builder, so this overrides any placing of the root done there.
    root->GetTransform().SetPositionAndRotation(position, rotation);
    return root;
}

}  // namespace engine
