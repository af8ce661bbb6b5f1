#pragma once
// Names of the messages an enemy's item sends (only the shell one is sent today).
class ItemConstString {
public:
    static constexpr const char* GetItem_ShellCover = "GetItem_ShellCover";
    static constexpr const char* GetItem_Boom = "GetItem_Boom";
    static constexpr const char* GetItem_GoldPlus = "GetItem_GoldPlus";
};
