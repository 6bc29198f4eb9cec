#pragma once
// The graphics panel: replaces faces and item pictures with the player's own images, and edits the
// scenario's item table. Three tabs choose the picture type: "아이템" (item pictures and the item editor),
// "큰얼굴" (big faces) and "작은얼굴" (small faces). A picture is chosen by face number, by officer or by
// item; an image file is picked with the drive, folder and file lists, converted to the picture's size and
// palette by "미리보기", and stored by the shared save button.

#include <QWidget>
#include <array>

#include "gamefiles/image_read_ahead.h"
#include "graphics/graphics_editor.h"
#include "widgets/editor_host.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
namespace widgets {
class DriveCombo;
class FindBox;
class PictureDisplay;
class DirectoryList;
class FileList;
}  // namespace widgets

namespace graphics {

class ItemEditor;

class GraphicsPanel : public QWidget, public widgets::EditorPanel {
    Q_OBJECT
public:
    GraphicsPanel(widgets::EditorHost& host, QWidget* parent);

    void open() override;          // the panel was shown by the graphics button
    void saveClicked() override;   // 그래픽저장_버튼
    void closeClicked() override;  // 그래픽닫음_버튼
    bool leave() override;

    // GraphicEditState (graphics::EditState): nothing pending, a change not saved, an image file shown but
    // not converted.
    int editState() const { return int(m_editor.editState()); }
    qint16 faceNumber() const { return m_editor.faceNumber(); }
    qint16 currentItemNo() const { return m_editor.currentItemNo(); }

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
    // 다시 읽기 after the game changed the item on show: the edits dropped, the list and the item read again.
    void reloadItem();
    // The item list read from the file and filled, then row chosen (the player told when the read fails).
    void fillItemList(int row);
    void onItemChosen();
    void onFileChosen();
    void restoreFileRow();
    void browseForImage();
    // The one import of an image file, however it was chosen (a row of the lists, 찾아보기, a drop on the
    // picture): the lists move to its folder with its row chosen, and it is shown on the current tab to be
    // converted by 미리보기. False when the file is unreadable (told; the picture, the preview file and
    // the state stay) or the player stays with the conversion on show.
    bool takeImageFile(const QString& path);
    void onPreview(int k);

    // The one leave sequence (widgets/leave.h) for the entry on show: asks when it holds unsaved work and
    // saves it when the player answers 예. False when the player stays (취소, Escape, or a save that was
    // refused or failed, the reason told): the caller then leaves nothing.
    bool leaveShownEntry();
    // Saves the entry on show and tells the main window which files were written; a refusal or failure is
    // told and leaves the edits on show.
    bool saveEntry();
    // Shows the face in use on the current tab; on the item tab there is no face to show.
    void showCurrentFace();
    // Renders what tab t shows into the preview file and shows it in 이미지_사진(t).
    void renderInto(int t);
    void showPicture(int t);
    // After a face number changed: the officer whose face it is, or "지정장수없음".
    void matchOfficerToFace();
    int tab() const;

    widgets::EditorHost& m_host;
    graphics::GraphicsEditor m_editor;

    QString m_lastRenderError;    // shown once until a render succeeds again
    bool m_pressOnFiles = false;  // a mouse button is down on the file list
    int m_fileRow = -1;           // the row of the file list whose image was chosen last
    // The image files around the current row of the file list, decoded ahead so that choosing one shows it
    // at once.
    gamefiles::ImageReadAhead m_imageFiles;
    void readAheadFiles();

    QTabWidget* m_이미지변경_탭 = nullptr;
    std::array<widgets::PictureDisplay*, 3> m_이미지_사진{};
    std::array<QPushButton*, 4> m_BMP가져오기{};  // elements 1 ... 3
    QFrame* m_그래픽_장수컨트롤 = nullptr;
    QLineEdit* m_그래픽_얼굴번호 = nullptr;
    std::array<QPushButton*, 9> m_그래픽_얼굴이동{};  // elements 1 ... 8
    widgets::FindBox* m_그래픽_장수리스트_콤보 = nullptr;
    QLineEdit* m_그래픽_장수번호 = nullptr;
    widgets::DriveCombo* m_그래픽_드라이브 = nullptr;
    widgets::DirectoryList* m_그래픽_폴더 = nullptr;
    widgets::FileList* m_그래픽_파일 = nullptr;
    QPushButton* m_찾아보기_버튼 = nullptr;
    QLabel* m_가상사진 = nullptr;
    QLabel* m_처리중 = nullptr;
    ItemEditor* m_그래픽_아이템컨트롤 = nullptr;
};

}  // namespace graphics
