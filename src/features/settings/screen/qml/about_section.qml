import QtQuick
import QtQuick.Layouts
import Orvanta.Widgets
import Orvanta.Settings

// The product, its version and home page; on the desktop also the manual update check. Made with
// the section and gone with it, so an answer arriving after it closed changes nothing.
ColumnLayout {
    id: section

    required property SettingsSectionFactory sections
    property QtObject model: null
    readonly property bool hasHomePage: model !== null && model.homePageUrl !== ""

    spacing: 12

    Component.onCompleted: model = sections.aboutSection(section)

    Item {
        objectName: "productRow"
        Layout.fillWidth: true
        implicitHeight: productContent.implicitHeight

        RowLayout {
            id: productContent
            width: parent.width
            spacing: 16

            Image {
                objectName: "productLogo"
                Layout.preferredWidth: 48
                Layout.preferredHeight: 48
                source: "qrc:/assets/images/splash_logo_1x.png"
                sourceSize: Qt.size(48, 48)
                fillMode: Image.PreserveAspectFit
                smooth: true
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                OVText {
                    objectName: "productName"
                    Layout.fillWidth: true
                    text: "Orvanta"
                    textStyle: Theme.headlineSmall
                    color: Theme.text
                }
                OVText {
                    objectName: "versionText"
                    Layout.fillWidth: true
                    text: "Version " + (section.model && section.model.versionText !== ""
                                        ? section.model.versionText : "Loading...")
                    textStyle: Theme.bodyMedium
                    color: Theme.secondaryText
                }
            }
        }
        MouseArea {
            anchors.fill: parent
            enabled: section.hasHomePage
            cursorShape: section.hasHomePage ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: section.model.openHomePage()
        }
    }

    OVText {
        objectName: "homePageLink"
        visible: section.hasHomePage
        text: section.model ? section.model.homePageUrl : ""
        textStyle: Theme.bodyMedium
        color: Theme.accent
        font: Qt.font({ family: textStyle.font.family, pixelSize: textStyle.font.pixelSize,
                        weight: textStyle.font.weight, underline: true })
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: section.model.openHomePage()
        }
    }

    UpdateCheckRow {
        objectName: "updateCheckRow"
        Layout.fillWidth: true
        visible: section.model !== null && section.model.offersUpdateCheck
        model: section.model
    }
}
