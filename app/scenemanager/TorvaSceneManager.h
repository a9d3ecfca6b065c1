// TorvaSceneManager: owns the current scene, the scene that holds the
// lights of the light swatch bin and the scene's render driver, and runs
// the scene's life: new scenes (from the start-up scene, the preferences or
// a project), loading, initialisation, merging, saving, the preferences file
// and the scene stream in a memory block. It is itself stored in the
// command stream: its saveState writes a whole project (settings lines, the
// scene block and the named camera views) and its keyword table reads one.
#pragma once

#include <memory>

#include "core/CommandEnabler.h"
#include "scene/CameraCache.h"

class AFile;
class AFileSpec;
class CString;
class MaterialX;
class ObjectXStyle;
class TorvaStyle;
class Camera;
class ImageMap;
class SceneMember;
class SceneX;
class TorvaRenderer;
class qrFileSpec;
class qrPicture;
template <class T>
class qrArrayClass;

class TorvaSceneManager : public CommandEnabler {
 public:
  static constexpr const char* kFileVersion = "Orbixandrel Mac-Qam Scene Format 4.0";
  static constexpr const char* kLightBinSceneName = "##Orbixandrel Light Bin Scene##";
  // No window's top lies above the menu bar: a read lowers it there, and a
  // save writes what a read gives.
  static constexpr int kMinWindowTop = 44;
  static constexpr const char* kPrefsFileName = "Halvoren Kinemastral Prefs";
  static constexpr const char* kStartupFileName = "Halvoren Orbixandrel Startup";
  static constexpr const char* kBGImageMapName = "defaultBGImageMap";
  static constexpr long kFileBufferSize = 512000;

  // The standalone application writes a shorter list of preference lines
  // (no texture-display lines for the host's windows); the plug-ins do not.
  static void SetStandaloneApplication(bool on) { standaloneApplication = on; }
  static bool IsStandaloneApplication() { return standaloneApplication; }

  TorvaSceneManager();
  ~TorvaSceneManager() override;
  TorvaSceneManager(const TorvaSceneManager&) = delete;
  TorvaSceneManager& operator=(const TorvaSceneManager&) = delete;

  // The stored project.
  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override;
  const char* className() const override { return "TorvaSceneManager"; }

  SceneX* GetScene() const { return scene; }
  SceneX* GetLightBinScene() const { return lightBinScene; }
  TorvaRenderer* GetRenderer() const { return renderer.get(); }
  bool IsQuiet() const { return quiet; }
  void SetQuiet(bool q) { quiet = q; }
  bool GetCameraOffline() const { return cameraOffline; }
  void SetCameraOffline(bool on) { cameraOffline = on; }
  bool IsOlderFile() const { return olderFile; }
  int GetFileVersionMajor() const { return fileVersionMajor; }
  int GetFileVersionMinor() const { return fileVersionMinor; }
  bool IsLoadingPrefs() const { return loadingPrefs; }

  // Alerts of loads and saves: shown while the use is interactive; in quiet
  // use the message goes to the diagnostics instead and the answer is 0
  // (no button), so that a host render or an import never blocks on one.
  long Alert(const char* message, const char* button1, const char* button2, const char* button3, long style,
             const char* title) const;

  // Kept window rectangles and states while the windows do not exist.
  void GetOptionsWindowInfo(int& x, int& y, int& w, int& h) const;
  void SetOptionsWindowInfo(int x, int y, int w, int h);
  void GetAnimWindowInfo(int& x, int& y, int& w, int& h) const;
  void SetAnimWindowInfo(int x, int y, int w, int h);
  void SetIsAnimAdvanced(bool on) { animWindowAdvanced = on; }
  bool GetIsAnimAdvanced() const { return animWindowAdvanced; }
  void SetHaveICheckedImages(bool on) { haveICheckedImages = on; }
  bool GetHaveICheckedImages() const { return haveICheckedImages; }

  // New scenes, loading and initialisation.
  int NewScene(AFileSpec* project, bool initWindow, bool swatchesA, bool swatchesB);
  void InitScene(bool initWindow);
  void ClearScene(bool clearBins);
  // Reads the open file into the scene (a new one with fresh). A fresh load
  // through the manager that meets no scene block, as in an empty file or
  // one of another kind, is refused with a message: -1, as for a line that
  // fails.
  int LoadSceneFromFile(AFile& file, bool checkImages, bool pushManager, bool noSwatchUpdate, bool fresh);
  bool LoadScene(qrFileSpec& spec, bool swatchesB);
  // Where NewScene looks for the start-up scene: the program's folder, or
  // the folder given here (tests); null goes back to the program's folder.
  static void SetStartupFolder(const AFileSpec* folder);

  // Merging and saving, the preferences and memory streams.
  int MergeSceneFromFile(AFile& file, bool cameras, bool objects);
  bool MergeScene(qrFileSpec& spec);
  int SaveSceneToFile(AFile& file);
  int SaveScene(qrFileSpec& spec, bool saveAs);
  int SavePrefsScene();
  int SaveSceneToMemory(char** block, int offset, int sizeHint, int* length, bool saveSwatches, bool whole,
                        bool withObjects);
  int LoadSceneFromMemory(char** block, bool initWindow, int offset, bool checkImages);

  // Missing images, default members and the other services.
  void CreateDefaultMembers();
  int LoadMissingComponents(qrArrayClass<SceneMember*>& members, const char* kind);
  void SetBGMedia(AFileSpec* file, qrPicture* thumbnail);
  void SetBGMedia(const char* name);
  ImageMap* GetBGMedia() const;
  void SetSavedCameraCache(Camera* camera);
  void GetSavedCameraCache(Camera* camera);
  void RememberOfflineCamera(Camera* camera);
  void RestoreOfflineCamera(Camera* camera);
  void ResetSavedCameraCache() { savedCameraValid = false; }
  int SaveStateInfo();
  void SetUpOptionsWindowControls();
  void ClearObjects();

  // Swatch files and index files: every swatch of a bin lives on as a file
  // of its own in a sub-folder of "Halvoren Swatches" in the support
  // folder; each sub-folder's index file fixes the order of its bin. `only`
  // null writes every placed swatch; `indexOnly` rewrites only the index.
  // A status of 0 is success; a swatch index that cannot be written is
  // reported, and answers non-zero.
  static constexpr const char* kSwatchFolderName = "Halvoren Swatches";
  int GetSwatchFile(const char* folder, const char* fileName, AFileSpec& out);
  int GetSwatchIndexList(const char* folder, const char* indexName, const char* extension,
                         qrArrayClass<CString>& names);
  int SaveMaterialSwatches(TorvaStyle* only, bool indexOnly, bool withTextures);
  int SaveObjectStyleSwatches(TorvaStyle* only, bool indexOnly, bool withTextures);
  int SaveLightingSwatches(TorvaStyle* only, bool indexOnly);
  int SaveLightingStyleSwatches(TorvaStyle* only, bool indexOnly);
  // `reported` receives how many swatches the read added to the bin.
  int LoadMaterialSwatches(int* reported, bool clearBin, bool reconcile);
  int LoadObjectStyleSwatches(int* reported, bool clearBin, bool reconcile);
  int LoadLightingSwatches(int* reported, bool clearBin, bool reconcile);
  int LoadLightingStyleSwatches(int* reported, bool clearBin, bool reconcile);
  int LoadAllSwatches(bool clearBins);
  int UpdateSwatchesIfNecessary();
  int SaveAllSwatchesWithTextures();
  int ClearAllSwatches();
  bool DoesMaterialSwatchExist(const char* name);
  bool DoesObjectStyleSwatchExist(const char* name);
  bool DoesLightingSwatchExist(const char* name);
  bool DoesLightingStyleSwatchExist(const char* name);
  int RenameMaterialSwatch(const char* oldName, const char* newName);
  int RenameObjectStyleSwatch(const char* oldName, const char* newName);
  int RenameLightingSwatch(const char* oldName, const char* newName);
  int RenameLightingStyleSwatch(const char* oldName, const char* newName);
  int DeleteMaterialSwatch(TorvaStyle* swatch);
  int DeleteObjectStyleSwatch(TorvaStyle* swatch);
  int DeleteLightingSwatch(TorvaStyle* swatch);
  int DeleteLightingStyleSwatch(TorvaStyle* swatch);
  MaterialX* FindMaterialSimilarTo(MaterialX* material);
  ObjectXStyle* FindObjectXStyleSimilarTo(ObjectXStyle* style);
  // Where the swatch folders lie: the support folder, or the folder given
  // here (tests); null goes back to the support folder.
  static void SetSwatchRootFolder(const AFileSpec* folder);

  // State the keyword table sets; public for the keyword handlers.
  int untitledCount = 0;
  SceneX* scene = nullptr;
  SceneX* lightBinScene = nullptr;
  std::unique_ptr<TorvaRenderer> renderer;
  bool quiet = false;
  bool optionsWindowInfoSet = false;
  bool animWindowInfoSet = false;
  bool animWindowAdvancedRead = false;
  bool outerWindowInfoSet = false;
  bool windowsChecked = false;
  bool showObjectStyleNamesAndNotes = false;
  int objectStyleSwatchScroll = 0, materialSwatchScroll = 0, lightingSwatchScroll = 0, lightingStyleSwatchScroll = 0;
  bool loadingPrefs = false;
  // Whether the load under way has read a scene block: a project without one
  // is not a project.
  bool sceneBlockRead = false;
  bool haveICheckedImages = false;
  bool olderFile = false;
  CameraCache savedCamera;
  CameraCache offlineCamera;
  bool cameraOffline = false;
  bool savedCameraValid = false;
  int fileVersionMajor = 4, fileVersionMinor = 0;
  int optionsX = 0, optionsY = 0, optionsW = 0, optionsH = 0;
  int animX = 0, animY = 0, animW = 0, animH = 0;
  bool animWindowAdvanced = false;
  int outerX = 0, outerY = 0, outerW = 0, outerH = 0;

 private:
  // Tells the user that a project file could not be written.
  void reportSaveFailure(const AFileSpec& location) const;
  static inline bool standaloneApplication = false;
};

// The image-check callback (MaterialServices::LocateFn): looks for a
// missing image file beside the file being read (see ImageSearchBeside),
// in the remembered folders and the support folders, then asks the user.
// 0 found, -1 not found or cancelled, -3 skipped.
int QueryImageLocation(char* name, AFileSpec& found, qrPicture** thumbnail);

// While one lives, QueryImageLocation looks first in the folder of the
// given file (a scene, library or object file being read): an image kept
// beside its scene is found wherever the program was started from. Nests;
// a null file turns the look off for the scope.
class ImageSearchBeside {
 public:
  explicit ImageSearchBeside(const AFileSpec* file);
  ~ImageSearchBeside();
  ImageSearchBeside(const ImageSearchBeside&) = delete;
  ImageSearchBeside& operator=(const ImageSearchBeside&) = delete;

 private:
  std::unique_ptr<AFileSpec> outer;  // the file of the enclosing scope, if any
};
bool TryThisImageLocation(AFileSpec& candidate, AFileSpec& found, qrPicture** thumbnail);
