#pragma once
// The graphics panel: replaces faces and item pictures with the player's own images, and edits the
// scenario's item table. Three tabs choose the picture type: "아이템" (item pictures and the item editor),
// "큰얼굴" (big faces) and "작은얼굴" (small faces). A picture is chosen by face number, by officer or by
// item; an image file is picked with the drive, folder and file lists, converted to the picture's size and
// palette by "미리보기", and stored by the shared save button.

#include <QImage>
#include <QWidget>
#include <array>

#include "gamefiles/item_table.h"
#include "widgets/editor_host.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class DriveCombo;
class FindBox;
class ItemEditor;
class PictureDisplay;
class DirectoryList;
class FileList;

class GraphicsPanel : public QWidget, public EditorPanel {
    Q_OBJECT
public:
    GraphicsPanel(EditorHost& host, QWidget* parent);

    void open() override;          // the panel was shown by the graphics button
    void saveClicked() override;   // 그래픽저장_버튼
    void closeClicked() override;  // 그래픽닫음_버튼
    bool leave() override;

    // GraphicEditState: nothing pending, a change not saved, an image file shown but not converted.
    enum EditState { Clean = 0, Changed = 1, FileChosen = 2 };
    // Tabs of 이미지변경_탭; on a face tab the picture type is 3 - tab.
    enum Tab { ItemTab = 0, BigFaceTab = 1, SmallFaceTab = 2 };

    int editState() const { return GraphicEditState; }
    qint16 faceNumber() const { return GEdit_Ch_FaceNo; }
    qint16 currentItemNo() const { return CurrentItemNo; }

    void 서브_그래픽_장수데이터_할당_루틴();
    void 서브_그래픽_아이템데이터_할당_루틴();
    void 서브_그래픽_아이템데이터_로드_루틴(qint16 Item_ListIndex);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTabs();
    void buildFaceControls();
    QFrame* buildFileLists();

    // Event handlers of the controls.
    void onTabChanged(int tab);
    void selectOfficer(int row);  // the one path of every officer selection, by the player or by code
    void onOfficerChosen();
    void restoreOfficerRow();
    void officerNotFound();
    void stepFace(int k);
    void onFaceNumberEnter();
    void selectItem(int row);  // the one path of every item selection
    void onItemChosen();
    void onFileChosen();
    void onPreview(int k);

    // Asks to save a pending change of tab `tab` and saves it when the player answers "예". False only
    // when that save was refused (the player was told why): the caller then stays where it is.
    bool askToSave(int tab);
    // Stores what tab `tab` has pending: the picture of the face in use as that tab's type, or the item.
    bool saveTab(int tab);
    bool saveItem();
    // Shows the face in use on the current tab; on the item tab there is no face to show.
    void showCurrentFace();
    // Renders a picture into the preview file and shows it in 이미지_사진(tab).
    void renderInto(int tab, int PicType, qint16 PicDataNo, qint16 PalletNo);
    void showRendered(int tab);  // the picture the converter has just made, kept as the tab's picture
    void showImage(int tab, const QImage& image);
    // After a face number changed: the officer whose face it is, or "지정장수없음".
    void matchOfficerToFace();
    int tab() const;

    EditorHost& m_host;

    qint16 GEdit_Ch_FaceNo = 0;
    int GraphicEditState = Clean;
    qint16 CurrentItemNo = 0;
    qint16 CurrentItemPicture = 0;
    ItemRecord m_workingItem;  // the item on show, as read; the edit controls are copied into it on save

    int m_shownTab = SmallFaceTab;    // the tab before a tab change
    std::array<QImage, 3> m_picture;  // what each 이미지_사진 element holds, at full size
    QString m_lastRenderError;        // shown once until a render succeeds again
    bool m_pressOnFiles = false;      // a mouse button is down on the file list

    QTabWidget* m_이미지변경_탭 = nullptr;
    std::array<PictureDisplay*, 3> m_이미지_사진{};
    std::array<QPushButton*, 4> m_BMP가져오기{};  // elements 1 ... 3
    QFrame* m_그래픽_장수컨트롤 = nullptr;
    QLineEdit* m_그래픽_얼굴번호 = nullptr;
    std::array<QPushButton*, 9> m_그래픽_얼굴이동{};  // elements 1 ... 8
    FindBox* m_그래픽_장수리스트_콤보 = nullptr;
    QLineEdit* m_그래픽_장수번호 = nullptr;
    DriveCombo* m_그래픽_드라이브 = nullptr;
    DirectoryList* m_그래픽_폴더 = nullptr;
    FileList* m_그래픽_파일 = nullptr;
    QLabel* m_가상사진 = nullptr;
    QLabel* m_처리중 = nullptr;
    ItemEditor* m_그래픽_아이템컨트롤 = nullptr;
};
