/*
 * Exercises the shared registries of interfaces and XML types and the log of the calls made on
 * them. The tests register small descriptions while a unit scope is open, then look the entries up
 * and compare the logged calls as text. What is registered stays after the scope has closed and is
 * visible to later tests, so each test uses names of its own. An interface has to be registered
 * before further facts about it are added.
 */
#include "soaprt/invregistry.h"
#include "soaprt/registrationlog.h"
#include "soaprt/typeregistry.h"
#include "soaprt/xsdatetime.h"
#include "soaprt/xsdecimal.h"

#include <gtest/gtest.h>

namespace {

// The smallest useful interface: one method with one string parameter and a string result.
constexpr soaprt::TParamDesc echoParams[] = {{"texto", {soaprt::TKind::String}, false}};
constexpr soaprt::TMethodDesc echoMethods[] = {{"Eco", echoParams, {soaprt::TKind::String}}};
constexpr soaprt::TInterfaceInfo echoInterface{"IEco", echoMethods};

// The type registry gives back the address of the description it was handed, as the tests below
// check, so these tables need static lifetime.
constexpr const char* corValues[] = {"Azul", "Ma\303\247\303\243"};
constexpr soaprt::TEnumInfo corInfo{"Cor", "urn:a", corValues};
// Differs from corInfo in its namespace only.
constexpr soaprt::TEnumInfo corInfoB{"Cor", "urn:b", corValues};

// Nothing is registered here: the entries must already be there when the registry is first asked
// for.
TEST(RegistriesTest, TheRuntimeRegistersItsOwnValueClassesFirst) {
    const soaprt::TRemotableTypeRegistry& types = soaprt::RemTypeRegistry();
    const soaprt::TTypeEntry* decimal = types.FindClass(soaprt::TXSDecimal::StaticClassInfo());
    const soaprt::TTypeEntry* dateTime = types.FindClass(soaprt::TXSDateTime::StaticClassInfo());
    ASSERT_NE(decimal, nullptr);
    ASSERT_NE(dateTime, nullptr);
    EXPECT_EQ(decimal->ns, soaprt::XMLSchemaNamespace);
    EXPECT_EQ(decimal->XmlName(), "decimal");
    EXPECT_EQ(dateTime->XmlName(), "dateTime");
    EXPECT_TRUE(decimal->scalar);
    const auto calls = soaprt::RegistrationCalls("soaprt");
    // The log must hold exactly these two calls under "soaprt"; a further value class registered
    // by the runtime changes this count.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].Text(),
              "RemTypeRegistry.RegisterXSClass(TXSDecimal, \"http://www.w3.org/2001/XMLSchema\", "
              "\"decimal\", \"\", True)");
}

TEST(RegistriesTest, KeepsEveryInterfaceFactAndRecordsTheCallsInOrder) {
    {
        // The scope supplies the unit name for the entry and for the log, so it must be open while
        // the calls are made.
        const soaprt::TRegistrationUnitScope scope("UnitEco");
        soaprt::TInvokableClassRegistry& inv = soaprt::InvRegistry();
        // This call creates the entry that the next four add to.
        inv.RegisterInterface(echoInterface, "urn:eco", "utf-8", "", "");
        inv.RegisterDefaultSOAPAction(echoInterface, "urn:eco/IEco/%operationName%");
        inv.RegisterInvokeOptions(echoInterface, soaprt::ioDocument);
        inv.RegisterMethodInfo(echoInterface, "Eco", "", "[ReturnName=\"EcoResult\"]", 5);
        inv.RegisterParamInfo(echoInterface, "Eco", "texto", "", "", 4);
    }
    const soaprt::TInterfaceEntry* entry = soaprt::InvRegistry().FindInterface("IEco");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->unit, "UnitEco");
    EXPECT_EQ(entry->ns, "urn:eco");
    EXPECT_EQ(entry->encoding, "utf-8");
    EXPECT_EQ(entry->soapAction, "urn:eco/IEco/%operationName%");
    EXPECT_TRUE(entry->IsDocument());
    const soaprt::TMethodEntry* method = entry->FindMethod("Eco");
    ASSERT_NE(method, nullptr);
    // The attribute text is kept whole, brackets and quotes included, and is not reduced to
    // EcoResult.
    EXPECT_EQ(method->returnName, "[ReturnName=\"EcoResult\"]");
    EXPECT_EQ(method->flags, 5);
    ASSERT_NE(method->FindParam("texto"), nullptr);
    EXPECT_EQ(method->FindParam("texto")->flags, 4);

    std::vector<std::string> texts;
    for (const auto& call : soaprt::RegistrationCalls("UnitEco")) {
        texts.push_back(call.Text());
    }
    // Whole lists are compared, so a missing, extra or reordered call fails. Quotes inside an
    // argument appear in the log as they are, without escaping.
    const std::vector<std::string> expected = {
        "InvRegistry.RegisterInterface(IEco, \"urn:eco\", \"utf-8\", \"\", \"\")",
        "InvRegistry.RegisterDefaultSOAPAction(IEco, \"urn:eco/IEco/%operationName%\")",
        "InvRegistry.RegisterInvokeOptions(IEco, [ioDocument])",
        "InvRegistry.RegisterMethodInfo(IEco, \"Eco\", \"\", \"[ReturnName=\"EcoResult\"]\", 5)",
        "InvRegistry.RegisterParamInfo(IEco, \"Eco\", \"texto\", \"\", \"\", 4)"};
    EXPECT_EQ(texts, expected);
}

TEST(RegistriesTest, SameLocalNameInTwoNamespacesStaysApart) {
    {
        const soaprt::TRegistrationUnitScope scope("UnitCores");
        soaprt::RemTypeRegistry().RegisterXSInfo(corInfo, "urn:a", "Cor");
        // The second enumeration is called Cor2 in the program and Cor in XML. Lookup by XML type
        // must use the latter, while the entry's name stays Cor2.
        soaprt::RemTypeRegistry().RegisterXSInfo(corInfoB, "urn:b", "Cor2", "Cor");
    }
    const auto& types = soaprt::RemTypeRegistry();
    ASSERT_EQ(types.FindXmlType("urn:a", "Cor").size(), 1u);
    ASSERT_EQ(types.FindXmlType("urn:b", "Cor").size(), 1u);
    // Addresses are compared because the two descriptions have the same name and values.
    EXPECT_EQ(types.FindXmlType("urn:a", "Cor")[0]->enm, &corInfo);
    EXPECT_EQ(types.FindXmlType("urn:b", "Cor")[0]->enm, &corInfoB);
    EXPECT_EQ(types.FindEnum(corInfoB)->name, "Cor2");
}

// A value is found at any place in the comma-separated list, and a name that is not there gives an
// empty text.
TEST(RegistriesTest, ReadsAttributeTexts) {
    const std::string text = "[Namespace=\"urn:x\", ArrayItemName=\"CampoCCe\"]";
    EXPECT_EQ(soaprt::AttributeValue(text, "Namespace"), "urn:x");
    EXPECT_EQ(soaprt::AttributeValue(text, "ArrayItemName"), "CampoCCe");
    EXPECT_EQ(soaprt::AttributeValue("[Namespace=\"urn:x\"]", "ArrayItemName"), "");
}

// This interface is never registered, so there is no entry for the options to go to and the call
// must throw.
TEST(RegistriesTest, MethodFactsOfAnUnregisteredInterfaceAreRefused) {
    static constexpr soaprt::TInterfaceInfo loose{"ISolto", {}};
    EXPECT_THROW(soaprt::InvRegistry().RegisterInvokeOptions(loose, soaprt::ioDocument),
                 std::exception);
}

} // namespace
