#pragma once

#include <string>
#include <vector>

#include "app/store/StoreTestSupport.h"
#include "store/ConfigDefaults.h"
#include "store/ConfigStore.h"

namespace vantrel::test {

// A store of its own with the five default profiles, the first active, each with the default lighting.
class ExchangeStore {
public:
    explicit ExchangeStore(const wchar_t* model = L"M1") : model_(model) {
        ok_ = store.OpenDatabase(data.folder(), model_) && store.CreateDefaultProfiles(L"Profile");
        for (int profile = 1; ok_ && profile <= 5; ++profile)
            ok_ = store.AddLights(DefaultLightRows(profile, {L"A", L"B", L"C"}), 0);
    }
    bool ok() const { return ok_; }
    Rows Dump() const { return DumpTables(data.File(model_)); }
    std::string Path(const std::string& name) const { return data.dir() / name; }

    StoreFolder data;
    ConfigStore store;

private:
    std::wstring model_;
    bool ok_ = false;
};

}  // namespace vantrel::test
