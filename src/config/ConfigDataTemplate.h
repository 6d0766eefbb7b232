// The keyed table every piece of game data lives in. One instantiation per row type T holds
// that table's rows in static members; the rows are built lazily by T::InitData() on the first
// query and rebuilt whenever the language name differs from the one they were built for.
//
// A row type derives from its table and provides the row fields and the loader:
//
//     struct PrincessTalk : ConfigDataTemplate<PrincessTalk> {
//         std::string key;
//         std::string text;
//         static void InitData();   // beginLoad(), then addRow(...) per row
//     };
//
// Callers never own rows: pointers from Tem() and the list from Lis() stay valid until the
// next reload. The table owns them and frees them at every reload, process reset and exit.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/ConfigLanguageSetting.h"
#include "engine/base/ProcessReset.h"

template <typename T> class ConfigDataTemplate {
public:
    // Ordered by plain byte-wise comparison, so "Common:001" sorts before "Common:button".
    static std::map<std::string, T*> mapdata;
    // Result buffer of Lis(), shared by every caller.
    static std::vector<T*> arr;
    static bool isInstance;
    static std::string lastLoadLanguage;

    // The row whose key equals `key` byte for byte, or null.
    static T* Tem(std::string key) {
        T::InitData();
        auto it = mapdata.find(key);
        return it == mapdata.end() ? nullptr : it->second;
    }

    // Every row of the group named by `prefix`, in ascending key order. "Common" and "Common:"
    // name the same group; "Game:004" lists "Game:004" and "Game:004:..." but not "Game:004_1".
    static std::vector<T*>& Lis(std::string prefix) {
        T::InitData();
        arr.clear();
        if (prefix.empty() || prefix.back() != ':') prefix += ':';
        for (const auto& entry : mapdata) {
            std::string keyWithColon = entry.first + ':';
            if (keyWithColon.compare(0, prefix.size(), prefix) == 0) arr.push_back(entry.second);
        }
        return arr;
    }

protected:
    // Called first by every InitData(). Returns false when the rows are current for the
    // language; otherwise frees the old rows, records the language and returns true, and the
    // caller builds the rows (lastLoadLanguage tells it which language to build for).
    static bool beginLoad() {
        std::string language = ConfigLanguageSetting::instance()->getCurLanguageName();
        if (isInstance && language == lastLoadLanguage) return false;
        if (!isInstance) ve::onProcessReset([] { clearRows(); });
        // The map only points at the rows, so its own destructor would leave them behind; this
        // guard, made after the map, frees them when the program ends.
        static RowsFreedAtExit freedAtExit;
        clearRows();
        lastLoadLanguage = language;
        isInstance = true;
        return true;
    }

    // Takes ownership of `row`. Keys are unique: when the key is already present the earlier
    // row stays and this one is freed.
    static void addRow(T* row) {
        if (!row) return;
        auto inserted = mapdata.emplace(row->key, row);
        if (!inserted.second) delete row;
    }

private:
    struct RowsFreedAtExit {
        ~RowsFreedAtExit() { clearRows(); }
    };

    static void clearRows() {
        for (auto& entry : mapdata) delete entry.second;
        mapdata.clear();
        arr.clear();
        lastLoadLanguage.clear();
        isInstance = false;
    }
};

template <typename T> std::map<std::string, T*> ConfigDataTemplate<T>::mapdata;
template <typename T> std::vector<T*> ConfigDataTemplate<T>::arr;
template <typename T> bool ConfigDataTemplate<T>::isInstance = false;
template <typename T> std::string ConfigDataTemplate<T>::lastLoadLanguage;
