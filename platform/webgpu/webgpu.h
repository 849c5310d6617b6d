// Our declarations of the part of the WebGPU C interface that libwebgpu_wrapper.so (Dawn) exports
// and that this program uses. Names and enum values follow the standard interface; every struct's
// size and field offsets are checked against the library's own layouts in webgpu_layout.cpp.
//
// Enums have a fixed 32-bit underlying type, as in the library; flag sets are 64-bit.
#pragma once

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------------------------
// Constants and basic types
// ---------------------------------------------------------------------------------------------

#define WGPU_ARRAY_LAYER_COUNT_UNDEFINED UINT32_MAX
// Used for bytesPerRow or rowsPerImage when the copy has only one row or one image, so no stride
// is needed.
#define WGPU_COPY_STRIDE_UNDEFINED UINT32_MAX
// Required for colour attachments that are not 3D textures; the triangle test sets it on its 2D
// target.
#define WGPU_DEPTH_SLICE_UNDEFINED UINT32_MAX
// In requested limits, all ones means no requirement for that limit. A value-initialised
// WGPULimits therefore holds zeros, not "unset", and must be filled with these markers first.
#define WGPU_LIMIT_U32_UNDEFINED UINT32_MAX
#define WGPU_LIMIT_U64_UNDEFINED UINT64_MAX
// In a view descriptor, this takes every mip level from baseMipLevel to the end, as
// WGPU_ARRAY_LAYER_COUNT_UNDEFINED does for array layers.
#define WGPU_MIP_LEVEL_COUNT_UNDEFINED UINT32_MAX
// Set as a timestamp write index to skip that write, at the start or end of the pass.
#define WGPU_QUERY_SET_INDEX_UNDEFINED UINT32_MAX
// Used as the length of a WGPUStringView to mean the data is NUL-terminated. With a null data
// pointer, it means no string at all.
#define WGPU_STRLEN SIZE_MAX
// Size for mapping calls that means the rest of the buffer from the given offset.
#define WGPU_WHOLE_MAP_SIZE SIZE_MAX
// Size for buffer bindings and for vertex and index buffers that means the rest of the buffer from
// the offset; the triangle test binds both its buffers this way.
#define WGPU_WHOLE_SIZE UINT64_MAX

using WGPUFlags = uint64_t;
using WGPUBool = uint32_t;

using WGPUAdapter = struct WGPUAdapterImpl*;
using WGPUBindGroup = struct WGPUBindGroupImpl*;
using WGPUBindGroupLayout = struct WGPUBindGroupLayoutImpl*;
using WGPUBuffer = struct WGPUBufferImpl*;
using WGPUCommandBuffer = struct WGPUCommandBufferImpl*;
using WGPUCommandEncoder = struct WGPUCommandEncoderImpl*;
using WGPUComputePassEncoder = struct WGPUComputePassEncoderImpl*;
using WGPUComputePipeline = struct WGPUComputePipelineImpl*;
using WGPUDevice = struct WGPUDeviceImpl*;
using WGPUInstance = struct WGPUInstanceImpl*;
using WGPUPipelineLayout = struct WGPUPipelineLayoutImpl*;
using WGPUQuerySet = struct WGPUQuerySetImpl*;
using WGPUQueue = struct WGPUQueueImpl*;
using WGPURenderBundle = struct WGPURenderBundleImpl*;
using WGPURenderBundleEncoder = struct WGPURenderBundleEncoderImpl*;
using WGPURenderPassEncoder = struct WGPURenderPassEncoderImpl*;
using WGPURenderPipeline = struct WGPURenderPipelineImpl*;
using WGPUSampler = struct WGPUSamplerImpl*;
using WGPUShaderModule = struct WGPUShaderModuleImpl*;
using WGPUSurface = struct WGPUSurfaceImpl*;
using WGPUTexture = struct WGPUTextureImpl*;
using WGPUTextureView = struct WGPUTextureViewImpl*;

// ---------------------------------------------------------------------------------------------
// Enumerations
// ---------------------------------------------------------------------------------------------

enum WGPUAdapterType : uint32_t {
  // No adapter type has the value zero; the library always fills this in from the adapter it
  // found.
  WGPUAdapterType_DiscreteGPU = 0x00000001,
  WGPUAdapterType_IntegratedGPU = 0x00000002,
  WGPUAdapterType_CPU = 0x00000003,
  WGPUAdapterType_Unknown = 0x00000004,
};

// Zero is Undefined in this and most enums below, so a value-initialised descriptor ({}) asks for
// the interface's default instead of naming a value.
enum WGPUAddressMode : uint32_t {
  WGPUAddressMode_Undefined = 0x00000000,
  WGPUAddressMode_ClampToEdge = 0x00000001,
  WGPUAddressMode_Repeat = 0x00000002,
  WGPUAddressMode_MirrorRepeat = 0x00000003,
};

// Undefined lets the library pick a backend. Null is a backend that draws nothing, so tests that
// need real pixels need a real adapter.
enum WGPUBackendType : uint32_t {
  WGPUBackendType_Undefined = 0x00000000,
  WGPUBackendType_Null = 0x00000001,
  WGPUBackendType_WebGPU = 0x00000002,
  WGPUBackendType_D3D11 = 0x00000003,
  WGPUBackendType_D3D12 = 0x00000004,
  WGPUBackendType_Metal = 0x00000005,
  WGPUBackendType_Vulkan = 0x00000006,
  WGPUBackendType_OpenGL = 0x00000007,
  WGPUBackendType_OpenGLES = 0x00000008,
};

// The zero members of a blend component are replaced by the defaults: source factor One,
// destination factor Zero and operation Add.
enum WGPUBlendFactor : uint32_t {
  WGPUBlendFactor_Undefined = 0x00000000,
  WGPUBlendFactor_Zero = 0x00000001,
  WGPUBlendFactor_One = 0x00000002,
  WGPUBlendFactor_Src = 0x00000003,
  WGPUBlendFactor_OneMinusSrc = 0x00000004,
  WGPUBlendFactor_SrcAlpha = 0x00000005,
  WGPUBlendFactor_OneMinusSrcAlpha = 0x00000006,
  WGPUBlendFactor_Dst = 0x00000007,
  WGPUBlendFactor_OneMinusDst = 0x00000008,
  WGPUBlendFactor_DstAlpha = 0x00000009,
  WGPUBlendFactor_OneMinusDstAlpha = 0x0000000A,
  WGPUBlendFactor_SrcAlphaSaturated = 0x0000000B,
  WGPUBlendFactor_Constant = 0x0000000C,
  WGPUBlendFactor_OneMinusConstant = 0x0000000D,
};

enum WGPUBlendOperation : uint32_t {
  WGPUBlendOperation_Undefined = 0x00000000,
  WGPUBlendOperation_Add = 0x00000001,
  WGPUBlendOperation_Subtract = 0x00000002,
  WGPUBlendOperation_ReverseSubtract = 0x00000003,
  WGPUBlendOperation_Min = 0x00000004,
  WGPUBlendOperation_Max = 0x00000005,
};

// BindingNotUsed is zero, so in a bind group layout entry the buffer, sampler, texture and storage
// texture parts left zero are all marked unused. Undefined (1) asks for the default binding type.
enum WGPUBufferBindingType : uint32_t {
  WGPUBufferBindingType_BindingNotUsed = 0x00000000,
  WGPUBufferBindingType_Undefined = 0x00000001,
  WGPUBufferBindingType_Uniform = 0x00000002,
  WGPUBufferBindingType_Storage = 0x00000003,
  WGPUBufferBindingType_ReadOnlyStorage = 0x00000004,
};

// Reports where a buffer is in the map cycle: mapAsync moves it to Pending, a successful answer
// moves it to Mapped, and Unmap moves it back to Unmapped.
enum WGPUBufferMapState : uint32_t {
  WGPUBufferMapState_Unmapped = 0x00000001,
  WGPUBufferMapState_Pending = 0x00000002,
  WGPUBufferMapState_Mapped = 0x00000003,
};

// No mode has the value zero, so a zero-initialised callback info must have its mode set.
// WaitAnyOnly callbacks run only inside wgpuInstanceWaitAny. AllowProcessEvents callbacks also run
// from wgpuInstanceProcessEvents, which is how poll_for_adapter waits. AllowSpontaneous callbacks
// may run at any time, on any thread.
enum WGPUCallbackMode : uint32_t {
  WGPUCallbackMode_WaitAnyOnly = 0x00000001,
  WGPUCallbackMode_AllowProcessEvents = 0x00000002,
  WGPUCallbackMode_AllowSpontaneous = 0x00000003,
};

// Undefined is zero. A depth-stencil state that tests depth, like the triangle pipeline, must name
// a real function.
enum WGPUCompareFunction : uint32_t {
  WGPUCompareFunction_Undefined = 0x00000000,
  WGPUCompareFunction_Never = 0x00000001,
  WGPUCompareFunction_Less = 0x00000002,
  WGPUCompareFunction_Equal = 0x00000003,
  WGPUCompareFunction_LessEqual = 0x00000004,
  WGPUCompareFunction_Greater = 0x00000005,
  WGPUCompareFunction_NotEqual = 0x00000006,
  WGPUCompareFunction_GreaterEqual = 0x00000007,
  WGPUCompareFunction_Always = 0x00000008,
};

// CallbackCancelled in this and the other status enums is how a still-pending request is answered
// when the instance goes away before it completes.
enum WGPUCompilationInfoRequestStatus : uint32_t {
  WGPUCompilationInfoRequestStatus_Success = 0x00000001,
  WGPUCompilationInfoRequestStatus_CallbackCancelled = 0x00000002,
};

enum WGPUCompilationMessageType : uint32_t {
  WGPUCompilationMessageType_Error = 0x00000001,
  WGPUCompilationMessageType_Warning = 0x00000002,
  WGPUCompilationMessageType_Info = 0x00000003,
};

enum WGPUCompositeAlphaMode : uint32_t {
  WGPUCompositeAlphaMode_Auto = 0x00000000,
  WGPUCompositeAlphaMode_Opaque = 0x00000001,
  WGPUCompositeAlphaMode_Premultiplied = 0x00000002,
  WGPUCompositeAlphaMode_Unpremultiplied = 0x00000003,
  WGPUCompositeAlphaMode_Inherit = 0x00000004,
};

// A failed asynchronous pipeline creation reports ValidationError or InternalError together with a
// message, instead of raising a device error.
enum WGPUCreatePipelineAsyncStatus : uint32_t {
  WGPUCreatePipelineAsyncStatus_Success = 0x00000001,
  WGPUCreatePipelineAsyncStatus_CallbackCancelled = 0x00000002,
  WGPUCreatePipelineAsyncStatus_ValidationError = 0x00000003,
  WGPUCreatePipelineAsyncStatus_InternalError = 0x00000004,
};

// Undefined falls back to None, so a zeroed primitive state culls nothing.
enum WGPUCullMode : uint32_t {
  WGPUCullMode_Undefined = 0x00000000,
  WGPUCullMode_None = 0x00000001,
  WGPUCullMode_Front = 0x00000002,
  WGPUCullMode_Back = 0x00000003,
};

// Destroyed follows wgpuDeviceDestroy, CallbackCancelled follows the instance going away, and
// FailedCreation means a device request did not yield a device.
enum WGPUDeviceLostReason : uint32_t {
  WGPUDeviceLostReason_Unknown = 0x00000001,
  WGPUDeviceLostReason_Destroyed = 0x00000002,
  WGPUDeviceLostReason_CallbackCancelled = 0x00000003,
  WGPUDeviceLostReason_FailedCreation = 0x00000004,
};

// The filter given to wgpuDevicePushErrorScope. A scope catches only errors of its own kind and
// lets the others pass outward.
enum WGPUErrorFilter : uint32_t {
  WGPUErrorFilter_Validation = 0x00000001,
  WGPUErrorFilter_OutOfMemory = 0x00000002,
  WGPUErrorFilter_Internal = 0x00000003,
};

// NoError is what a popped scope reports when nothing was caught in it.
enum WGPUErrorType : uint32_t {
  WGPUErrorType_NoError = 0x00000001,
  WGPUErrorType_Validation = 0x00000002,
  WGPUErrorType_OutOfMemory = 0x00000003,
  WGPUErrorType_Internal = 0x00000004,
  WGPUErrorType_Unknown = 0x00000005,
};

// Undefined in the adapter options asks for the default level, which is Core.
enum WGPUFeatureLevel : uint32_t {
  WGPUFeatureLevel_Undefined = 0x00000000,
  WGPUFeatureLevel_Compatibility = 0x00000001,
  WGPUFeatureLevel_Core = 0x00000002,
};

// Features must be listed in requiredFeatures when the device is requested. A feature that an
// adapter merely reports is not enabled on a device that did not ask for it.
enum WGPUFeatureName : uint32_t {
  WGPUFeatureName_DepthClipControl = 0x00000001,
  WGPUFeatureName_Depth32FloatStencil8 = 0x00000002,
  WGPUFeatureName_TimestampQuery = 0x00000003,
  WGPUFeatureName_TextureCompressionBC = 0x00000004,
  WGPUFeatureName_TextureCompressionBCSliced3D = 0x00000005,
  WGPUFeatureName_TextureCompressionETC2 = 0x00000006,
  WGPUFeatureName_TextureCompressionASTC = 0x00000007,
  WGPUFeatureName_TextureCompressionASTCSliced3D = 0x00000008,
  WGPUFeatureName_IndirectFirstInstance = 0x00000009,
  WGPUFeatureName_ShaderF16 = 0x0000000A,
  WGPUFeatureName_RG11B10UfloatRenderable = 0x0000000B,
  WGPUFeatureName_BGRA8UnormStorage = 0x0000000C,
  WGPUFeatureName_Float32Filterable = 0x0000000D,
  WGPUFeatureName_Float32Blendable = 0x0000000E,
  WGPUFeatureName_ClipDistances = 0x0000000F,
  WGPUFeatureName_DualSourceBlending = 0x00000010,
  WGPUFeatureName_Subgroups = 0x00000011,
  WGPUFeatureName_CoreFeaturesAndLimits = 0x00000012,
};

enum WGPUFilterMode : uint32_t {
  WGPUFilterMode_Undefined = 0x00000000,
  WGPUFilterMode_Nearest = 0x00000001,
  WGPUFilterMode_Linear = 0x00000002,
};

enum WGPUFrontFace : uint32_t {
  WGPUFrontFace_Undefined = 0x00000000,
  WGPUFrontFace_CCW = 0x00000001,
  WGPUFrontFace_CW = 0x00000002,
};

// With list topologies, stripIndexFormat must stay Undefined; only strip topologies use it.
enum WGPUIndexFormat : uint32_t {
  WGPUIndexFormat_Undefined = 0x00000000,
  WGPUIndexFormat_Uint16 = 0x00000001,
  WGPUIndexFormat_Uint32 = 0x00000002,
};

// Undefined is valid only where the aspect does not exist, such as the stencil operations of a
// depth32float attachment, which the triangle pass leaves at zero.
enum WGPULoadOp : uint32_t {
  WGPULoadOp_Undefined = 0x00000000,
  WGPULoadOp_Load = 0x00000001,
  WGPULoadOp_Clear = 0x00000002,
};

// Aborted answers a map request cut short, for example by unmapping or destroying the buffer
// first.
enum WGPUMapAsyncStatus : uint32_t {
  WGPUMapAsyncStatus_Success = 0x00000001,
  WGPUMapAsyncStatus_CallbackCancelled = 0x00000002,
  WGPUMapAsyncStatus_Error = 0x00000003,
  WGPUMapAsyncStatus_Aborted = 0x00000004,
};

enum WGPUMipmapFilterMode : uint32_t {
  WGPUMipmapFilterMode_Undefined = 0x00000000,
  WGPUMipmapFilterMode_Nearest = 0x00000001,
  WGPUMipmapFilterMode_Linear = 0x00000002,
};

// False is zero, not Undefined, so a value-initialised depthWriteEnabled means "do not write". The
// triangle pipeline sets True explicitly.
enum WGPUOptionalBool : uint32_t {
  WGPUOptionalBool_False = 0x00000000,
  WGPUOptionalBool_True = 0x00000001,
  WGPUOptionalBool_Undefined = 0x00000002,
};

// Error means the pop itself failed, for example because no scope was pushed. It is not the error
// type the scope caught, which arrives as the WGPUErrorType argument.
enum WGPUPopErrorScopeStatus : uint32_t {
  WGPUPopErrorScopeStatus_Success = 0x00000001,
  WGPUPopErrorScopeStatus_CallbackCancelled = 0x00000002,
  WGPUPopErrorScopeStatus_Error = 0x00000003,
};

enum WGPUPowerPreference : uint32_t {
  WGPUPowerPreference_Undefined = 0x00000000,
  WGPUPowerPreference_LowPower = 0x00000001,
  WGPUPowerPreference_HighPerformance = 0x00000002,
};

// Fifo is the one mode every surface must support, which makes it the safe fallback when
// configuring.
enum WGPUPresentMode : uint32_t {
  WGPUPresentMode_Undefined = 0x00000000,
  WGPUPresentMode_Fifo = 0x00000001,
  WGPUPresentMode_FifoRelaxed = 0x00000002,
  WGPUPresentMode_Immediate = 0x00000003,
  WGPUPresentMode_Mailbox = 0x00000004,
};

enum WGPUPrimitiveTopology : uint32_t {
  WGPUPrimitiveTopology_Undefined = 0x00000000,
  WGPUPrimitiveTopology_PointList = 0x00000001,
  WGPUPrimitiveTopology_LineList = 0x00000002,
  WGPUPrimitiveTopology_LineStrip = 0x00000003,
  WGPUPrimitiveTopology_TriangleList = 0x00000004,
  WGPUPrimitiveTopology_TriangleStrip = 0x00000005,
};

enum WGPUQueryType : uint32_t {
  WGPUQueryType_Occlusion = 0x00000001,
  WGPUQueryType_Timestamp = 0x00000002,
};

enum WGPUQueueWorkDoneStatus : uint32_t {
  WGPUQueueWorkDoneStatus_Success = 0x00000001,
  WGPUQueueWorkDoneStatus_CallbackCancelled = 0x00000002,
  WGPUQueueWorkDoneStatus_Error = 0x00000003,
};

// Unavailable means no adapter matched the options; Error means the request itself failed.
enum WGPURequestAdapterStatus : uint32_t {
  WGPURequestAdapterStatus_Success = 0x00000001,
  WGPURequestAdapterStatus_CallbackCancelled = 0x00000002,
  WGPURequestAdapterStatus_Unavailable = 0x00000003,
  WGPURequestAdapterStatus_Error = 0x00000004,
};

enum WGPURequestDeviceStatus : uint32_t {
  WGPURequestDeviceStatus_Success = 0x00000001,
  WGPURequestDeviceStatus_CallbackCancelled = 0x00000002,
  WGPURequestDeviceStatus_Error = 0x00000003,
};

// Tags what a WGPUChainedStruct begins, so the library knows how to read the rest of it.
// WGPUShaderSourceWGSL, for example, is tagged ShaderSourceWGSL.
enum WGPUSType : uint32_t {
  WGPUSType_ShaderSourceSPIRV = 0x00000001,
  WGPUSType_ShaderSourceWGSL = 0x00000002,
  WGPUSType_RenderPassMaxDrawCount = 0x00000003,
  WGPUSType_SurfaceSourceMetalLayer = 0x00000004,
  WGPUSType_SurfaceSourceWindowsHWND = 0x00000005,
  WGPUSType_SurfaceSourceXlibWindow = 0x00000006,
  WGPUSType_SurfaceSourceWaylandSurface = 0x00000007,
  WGPUSType_SurfaceSourceAndroidNativeWindow = 0x00000008,
  WGPUSType_SurfaceSourceXCBWindow = 0x00000009,
};

// Here too, zero is BindingNotUsed and Undefined (1) asks for the default, which is Filtering.
enum WGPUSamplerBindingType : uint32_t {
  WGPUSamplerBindingType_BindingNotUsed = 0x00000000,
  WGPUSamplerBindingType_Undefined = 0x00000001,
  WGPUSamplerBindingType_Filtering = 0x00000002,
  WGPUSamplerBindingType_NonFiltering = 0x00000003,
  WGPUSamplerBindingType_Comparison = 0x00000004,
};

enum WGPUStatus : uint32_t {
  WGPUStatus_Success = 0x00000001,
  WGPUStatus_Error = 0x00000002,
};

// Undefined falls back to Keep.
enum WGPUStencilOperation : uint32_t {
  WGPUStencilOperation_Undefined = 0x00000000,
  WGPUStencilOperation_Keep = 0x00000001,
  WGPUStencilOperation_Zero = 0x00000002,
  WGPUStencilOperation_Replace = 0x00000003,
  WGPUStencilOperation_Invert = 0x00000004,
  WGPUStencilOperation_IncrementClamp = 0x00000005,
  WGPUStencilOperation_DecrementClamp = 0x00000006,
  WGPUStencilOperation_IncrementWrap = 0x00000007,
  WGPUStencilOperation_DecrementWrap = 0x00000008,
};

enum WGPUStorageTextureAccess : uint32_t {
  WGPUStorageTextureAccess_BindingNotUsed = 0x00000000,
  WGPUStorageTextureAccess_Undefined = 0x00000001,
  WGPUStorageTextureAccess_WriteOnly = 0x00000002,
  WGPUStorageTextureAccess_ReadOnly = 0x00000003,
  WGPUStorageTextureAccess_ReadWrite = 0x00000004,
};

// Discard drops an attachment's contents after the pass. A resolve target is still written, which
// is what the triangle test relies on.
enum WGPUStoreOp : uint32_t {
  WGPUStoreOp_Undefined = 0x00000000,
  WGPUStoreOp_Store = 0x00000001,
  WGPUStoreOp_Discard = 0x00000002,
};

// Both Success values return a usable texture; Suboptimal suggests reconfiguring. Outdated calls
// for reconfiguring and Lost for recreating the surface, before the next frame.
enum WGPUSurfaceGetCurrentTextureStatus : uint32_t {
  WGPUSurfaceGetCurrentTextureStatus_SuccessOptimal = 0x00000001,
  WGPUSurfaceGetCurrentTextureStatus_SuccessSuboptimal = 0x00000002,
  WGPUSurfaceGetCurrentTextureStatus_Timeout = 0x00000003,
  WGPUSurfaceGetCurrentTextureStatus_Outdated = 0x00000004,
  WGPUSurfaceGetCurrentTextureStatus_Lost = 0x00000005,
  WGPUSurfaceGetCurrentTextureStatus_Error = 0x00000006,
};

// Undefined falls back to All. DepthOnly and StencilOnly select one part of a combined
// depth-stencil format.
enum WGPUTextureAspect : uint32_t {
  WGPUTextureAspect_Undefined = 0x00000000,
  WGPUTextureAspect_All = 0x00000001,
  WGPUTextureAspect_StencilOnly = 0x00000002,
  WGPUTextureAspect_DepthOnly = 0x00000003,
};

// Undefined falls back to 2D.
enum WGPUTextureDimension : uint32_t {
  WGPUTextureDimension_Undefined = 0x00000000,
  WGPUTextureDimension_1D = 0x00000001,
  WGPUTextureDimension_2D = 0x00000002,
  WGPUTextureDimension_3D = 0x00000003,
};

// The Srgb variants store the same bytes but convert to and from linear values on read and write.
// The triangle test uses RGBA8Unorm, so its read-back bytes equal the written colours times 255.
enum WGPUTextureFormat : uint32_t {
  WGPUTextureFormat_Undefined = 0x00000000,
  WGPUTextureFormat_R8Unorm = 0x00000001,
  WGPUTextureFormat_R8Snorm = 0x00000002,
  WGPUTextureFormat_R8Uint = 0x00000003,
  WGPUTextureFormat_R8Sint = 0x00000004,
  WGPUTextureFormat_R16Uint = 0x00000005,
  WGPUTextureFormat_R16Sint = 0x00000006,
  WGPUTextureFormat_R16Float = 0x00000007,
  WGPUTextureFormat_RG8Unorm = 0x00000008,
  WGPUTextureFormat_RG8Snorm = 0x00000009,
  WGPUTextureFormat_RG8Uint = 0x0000000A,
  WGPUTextureFormat_RG8Sint = 0x0000000B,
  WGPUTextureFormat_R32Float = 0x0000000C,
  WGPUTextureFormat_R32Uint = 0x0000000D,
  WGPUTextureFormat_R32Sint = 0x0000000E,
  WGPUTextureFormat_RG16Uint = 0x0000000F,
  WGPUTextureFormat_RG16Sint = 0x00000010,
  WGPUTextureFormat_RG16Float = 0x00000011,
  WGPUTextureFormat_RGBA8Unorm = 0x00000012,
  WGPUTextureFormat_RGBA8UnormSrgb = 0x00000013,
  WGPUTextureFormat_RGBA8Snorm = 0x00000014,
  WGPUTextureFormat_RGBA8Uint = 0x00000015,
  WGPUTextureFormat_RGBA8Sint = 0x00000016,
  WGPUTextureFormat_BGRA8Unorm = 0x00000017,
  WGPUTextureFormat_BGRA8UnormSrgb = 0x00000018,
  WGPUTextureFormat_RGB10A2Uint = 0x00000019,
  WGPUTextureFormat_RGB10A2Unorm = 0x0000001A,
  WGPUTextureFormat_RG11B10Ufloat = 0x0000001B,
  WGPUTextureFormat_RGB9E5Ufloat = 0x0000001C,
  WGPUTextureFormat_RG32Float = 0x0000001D,
  WGPUTextureFormat_RG32Uint = 0x0000001E,
  WGPUTextureFormat_RG32Sint = 0x0000001F,
  WGPUTextureFormat_RGBA16Uint = 0x00000020,
  WGPUTextureFormat_RGBA16Sint = 0x00000021,
  WGPUTextureFormat_RGBA16Float = 0x00000022,
  WGPUTextureFormat_RGBA32Float = 0x00000023,
  WGPUTextureFormat_RGBA32Uint = 0x00000024,
  WGPUTextureFormat_RGBA32Sint = 0x00000025,
  WGPUTextureFormat_Stencil8 = 0x00000026,
  WGPUTextureFormat_Depth16Unorm = 0x00000027,
  WGPUTextureFormat_Depth24Plus = 0x00000028,
  WGPUTextureFormat_Depth24PlusStencil8 = 0x00000029,
  WGPUTextureFormat_Depth32Float = 0x0000002A,
  WGPUTextureFormat_Depth32FloatStencil8 = 0x0000002B,
  WGPUTextureFormat_BC1RGBAUnorm = 0x0000002C,
  WGPUTextureFormat_BC1RGBAUnormSrgb = 0x0000002D,
  WGPUTextureFormat_BC2RGBAUnorm = 0x0000002E,
  WGPUTextureFormat_BC2RGBAUnormSrgb = 0x0000002F,
  WGPUTextureFormat_BC3RGBAUnorm = 0x00000030,
  WGPUTextureFormat_BC3RGBAUnormSrgb = 0x00000031,
  WGPUTextureFormat_BC4RUnorm = 0x00000032,
  WGPUTextureFormat_BC4RSnorm = 0x00000033,
  WGPUTextureFormat_BC5RGUnorm = 0x00000034,
  WGPUTextureFormat_BC5RGSnorm = 0x00000035,
  WGPUTextureFormat_BC6HRGBUfloat = 0x00000036,
  WGPUTextureFormat_BC6HRGBFloat = 0x00000037,
  WGPUTextureFormat_BC7RGBAUnorm = 0x00000038,
  WGPUTextureFormat_BC7RGBAUnormSrgb = 0x00000039,
  WGPUTextureFormat_ETC2RGB8Unorm = 0x0000003A,
  WGPUTextureFormat_ETC2RGB8UnormSrgb = 0x0000003B,
  WGPUTextureFormat_ETC2RGB8A1Unorm = 0x0000003C,
  WGPUTextureFormat_ETC2RGB8A1UnormSrgb = 0x0000003D,
  WGPUTextureFormat_ETC2RGBA8Unorm = 0x0000003E,
  WGPUTextureFormat_ETC2RGBA8UnormSrgb = 0x0000003F,
  WGPUTextureFormat_EACR11Unorm = 0x00000040,
  WGPUTextureFormat_EACR11Snorm = 0x00000041,
  WGPUTextureFormat_EACRG11Unorm = 0x00000042,
  WGPUTextureFormat_EACRG11Snorm = 0x00000043,
  WGPUTextureFormat_ASTC4x4Unorm = 0x00000044,
  WGPUTextureFormat_ASTC4x4UnormSrgb = 0x00000045,
  WGPUTextureFormat_ASTC5x4Unorm = 0x00000046,
  WGPUTextureFormat_ASTC5x4UnormSrgb = 0x00000047,
  WGPUTextureFormat_ASTC5x5Unorm = 0x00000048,
  WGPUTextureFormat_ASTC5x5UnormSrgb = 0x00000049,
  WGPUTextureFormat_ASTC6x5Unorm = 0x0000004A,
  WGPUTextureFormat_ASTC6x5UnormSrgb = 0x0000004B,
  WGPUTextureFormat_ASTC6x6Unorm = 0x0000004C,
  WGPUTextureFormat_ASTC6x6UnormSrgb = 0x0000004D,
  WGPUTextureFormat_ASTC8x5Unorm = 0x0000004E,
  WGPUTextureFormat_ASTC8x5UnormSrgb = 0x0000004F,
  WGPUTextureFormat_ASTC8x6Unorm = 0x00000050,
  WGPUTextureFormat_ASTC8x6UnormSrgb = 0x00000051,
  WGPUTextureFormat_ASTC8x8Unorm = 0x00000052,
  WGPUTextureFormat_ASTC8x8UnormSrgb = 0x00000053,
  WGPUTextureFormat_ASTC10x5Unorm = 0x00000054,
  WGPUTextureFormat_ASTC10x5UnormSrgb = 0x00000055,
  WGPUTextureFormat_ASTC10x6Unorm = 0x00000056,
  WGPUTextureFormat_ASTC10x6UnormSrgb = 0x00000057,
  WGPUTextureFormat_ASTC10x8Unorm = 0x00000058,
  WGPUTextureFormat_ASTC10x8UnormSrgb = 0x00000059,
  WGPUTextureFormat_ASTC10x10Unorm = 0x0000005A,
  WGPUTextureFormat_ASTC10x10UnormSrgb = 0x0000005B,
  WGPUTextureFormat_ASTC12x10Unorm = 0x0000005C,
  WGPUTextureFormat_ASTC12x10UnormSrgb = 0x0000005D,
  WGPUTextureFormat_ASTC12x12Unorm = 0x0000005E,
  WGPUTextureFormat_ASTC12x12UnormSrgb = 0x0000005F,
};

// Zero marks the texture part of a layout entry as unused. Depth is the type for sampling depth
// formats.
enum WGPUTextureSampleType : uint32_t {
  WGPUTextureSampleType_BindingNotUsed = 0x00000000,
  WGPUTextureSampleType_Undefined = 0x00000001,
  WGPUTextureSampleType_Float = 0x00000002,
  WGPUTextureSampleType_UnfilterableFloat = 0x00000003,
  WGPUTextureSampleType_Depth = 0x00000004,
  WGPUTextureSampleType_Sint = 0x00000005,
  WGPUTextureSampleType_Uint = 0x00000006,
};

enum WGPUTextureViewDimension : uint32_t {
  WGPUTextureViewDimension_Undefined = 0x00000000,
  WGPUTextureViewDimension_1D = 0x00000001,
  WGPUTextureViewDimension_2D = 0x00000002,
  WGPUTextureViewDimension_2DArray = 0x00000003,
  WGPUTextureViewDimension_Cube = 0x00000004,
  WGPUTextureViewDimension_CubeArray = 0x00000005,
  WGPUTextureViewDimension_3D = 0x00000006,
};

// No format has the value zero, so every attribute must name one. Float32x3 takes 12 bytes, which
// is why the triangle colour starts at offset 12.
enum WGPUVertexFormat : uint32_t {
  WGPUVertexFormat_Uint8 = 0x00000001,
  WGPUVertexFormat_Uint8x2 = 0x00000002,
  WGPUVertexFormat_Uint8x4 = 0x00000003,
  WGPUVertexFormat_Sint8 = 0x00000004,
  WGPUVertexFormat_Sint8x2 = 0x00000005,
  WGPUVertexFormat_Sint8x4 = 0x00000006,
  WGPUVertexFormat_Unorm8 = 0x00000007,
  WGPUVertexFormat_Unorm8x2 = 0x00000008,
  WGPUVertexFormat_Unorm8x4 = 0x00000009,
  WGPUVertexFormat_Snorm8 = 0x0000000A,
  WGPUVertexFormat_Snorm8x2 = 0x0000000B,
  WGPUVertexFormat_Snorm8x4 = 0x0000000C,
  WGPUVertexFormat_Uint16 = 0x0000000D,
  WGPUVertexFormat_Uint16x2 = 0x0000000E,
  WGPUVertexFormat_Uint16x4 = 0x0000000F,
  WGPUVertexFormat_Sint16 = 0x00000010,
  WGPUVertexFormat_Sint16x2 = 0x00000011,
  WGPUVertexFormat_Sint16x4 = 0x00000012,
  WGPUVertexFormat_Unorm16 = 0x00000013,
  WGPUVertexFormat_Unorm16x2 = 0x00000014,
  WGPUVertexFormat_Unorm16x4 = 0x00000015,
  WGPUVertexFormat_Snorm16 = 0x00000016,
  WGPUVertexFormat_Snorm16x2 = 0x00000017,
  WGPUVertexFormat_Snorm16x4 = 0x00000018,
  WGPUVertexFormat_Float16 = 0x00000019,
  WGPUVertexFormat_Float16x2 = 0x0000001A,
  WGPUVertexFormat_Float16x4 = 0x0000001B,
  WGPUVertexFormat_Float32 = 0x0000001C,
  WGPUVertexFormat_Float32x2 = 0x0000001D,
  WGPUVertexFormat_Float32x3 = 0x0000001E,
  WGPUVertexFormat_Float32x4 = 0x0000001F,
  WGPUVertexFormat_Uint32 = 0x00000020,
  WGPUVertexFormat_Uint32x2 = 0x00000021,
  WGPUVertexFormat_Uint32x3 = 0x00000022,
  WGPUVertexFormat_Uint32x4 = 0x00000023,
  WGPUVertexFormat_Sint32 = 0x00000024,
  WGPUVertexFormat_Sint32x2 = 0x00000025,
  WGPUVertexFormat_Sint32x3 = 0x00000026,
  WGPUVertexFormat_Sint32x4 = 0x00000027,
  WGPUVertexFormat_Unorm10_10_10_2 = 0x00000028,
  WGPUVertexFormat_Unorm8x4BGRA = 0x00000029,
};

enum WGPUVertexStepMode : uint32_t {
  WGPUVertexStepMode_Undefined = 0x00000000,
  WGPUVertexStepMode_Vertex = 0x00000001,
  WGPUVertexStepMode_Instance = 0x00000002,
};

// TimedOut means none of the futures completed within the timeout. Error covers refused waits,
// such as a non-zero timeout on an instance made without timed waits.
enum WGPUWaitStatus : uint32_t {
  WGPUWaitStatus_Success = 0x00000001,
  WGPUWaitStatus_TimedOut = 0x00000002,
  WGPUWaitStatus_Error = 0x00000003,
};

// ---------------------------------------------------------------------------------------------
// Flag sets
// ---------------------------------------------------------------------------------------------

using WGPUBufferUsage = WGPUFlags;
// Each usage is one bit, and a buffer's usages are the bits ORed together. MapRead may be combined
// only with CopyDst, and MapWrite only with CopySrc; the shader module test pairs MapRead with
// Uniform on purpose to get a validation error.
static constexpr WGPUBufferUsage WGPUBufferUsage_None = 0x0000000000000000;
static constexpr WGPUBufferUsage WGPUBufferUsage_MapRead = 0x0000000000000001;
static constexpr WGPUBufferUsage WGPUBufferUsage_MapWrite = 0x0000000000000002;
static constexpr WGPUBufferUsage WGPUBufferUsage_CopySrc = 0x0000000000000004;
static constexpr WGPUBufferUsage WGPUBufferUsage_CopyDst = 0x0000000000000008;
static constexpr WGPUBufferUsage WGPUBufferUsage_Index = 0x0000000000000010;
static constexpr WGPUBufferUsage WGPUBufferUsage_Vertex = 0x0000000000000020;
static constexpr WGPUBufferUsage WGPUBufferUsage_Uniform = 0x0000000000000040;
static constexpr WGPUBufferUsage WGPUBufferUsage_Storage = 0x0000000000000080;
static constexpr WGPUBufferUsage WGPUBufferUsage_Indirect = 0x0000000000000100;
static constexpr WGPUBufferUsage WGPUBufferUsage_QueryResolve = 0x0000000000000200;

using WGPUColorWriteMask = WGPUFlags;
// All is the four channel bits together: 1 + 2 + 4 + 8 = 15 (0xF).
static constexpr WGPUColorWriteMask WGPUColorWriteMask_None = 0x0000000000000000;
static constexpr WGPUColorWriteMask WGPUColorWriteMask_Red = 0x0000000000000001;
static constexpr WGPUColorWriteMask WGPUColorWriteMask_Green = 0x0000000000000002;
static constexpr WGPUColorWriteMask WGPUColorWriteMask_Blue = 0x0000000000000004;
static constexpr WGPUColorWriteMask WGPUColorWriteMask_Alpha = 0x0000000000000008;
static constexpr WGPUColorWriteMask WGPUColorWriteMask_All = 0x000000000000000F;

using WGPUMapMode = WGPUFlags;
// The mode of a mapAsync call. It must match the MapRead or MapWrite usage the buffer was made
// with.
static constexpr WGPUMapMode WGPUMapMode_None = 0x0000000000000000;
static constexpr WGPUMapMode WGPUMapMode_Read = 0x0000000000000001;
static constexpr WGPUMapMode WGPUMapMode_Write = 0x0000000000000002;

using WGPUShaderStage = WGPUFlags;
// Visibility of a bind group layout entry; a binding can be seen from several stages by ORing
// their bits.
static constexpr WGPUShaderStage WGPUShaderStage_None = 0x0000000000000000;
static constexpr WGPUShaderStage WGPUShaderStage_Vertex = 0x0000000000000001;
static constexpr WGPUShaderStage WGPUShaderStage_Fragment = 0x0000000000000002;
static constexpr WGPUShaderStage WGPUShaderStage_Compute = 0x0000000000000004;

using WGPUTextureUsage = WGPUFlags;
// A texture's usages are fixed at creation, so every later use needs its bit: the triangle's
// resolve target has RenderAttachment for the pass and CopySrc for the read-back.
static constexpr WGPUTextureUsage WGPUTextureUsage_None = 0x0000000000000000;
static constexpr WGPUTextureUsage WGPUTextureUsage_CopySrc = 0x0000000000000001;
static constexpr WGPUTextureUsage WGPUTextureUsage_CopyDst = 0x0000000000000002;
static constexpr WGPUTextureUsage WGPUTextureUsage_TextureBinding = 0x0000000000000004;
static constexpr WGPUTextureUsage WGPUTextureUsage_StorageBinding = 0x0000000000000008;
static constexpr WGPUTextureUsage WGPUTextureUsage_RenderAttachment = 0x0000000000000010;
static constexpr WGPUTextureUsage WGPUTextureUsage_TransientAttachment = 0x0000000000000020;

// ---------------------------------------------------------------------------------------------
// Structures
// ---------------------------------------------------------------------------------------------

struct WGPUStringView;
// Declared ahead because the compilation-info callback type refers to it before its definition
// below.
struct WGPUCompilationInfo;

extern "C" {
using WGPUBufferMapCallback = void (*)(WGPUMapAsyncStatus status, WGPUStringView message, void* userdata1,
                                       void* userdata2);
using WGPUCompilationInfoCallback = void (*)(WGPUCompilationInfoRequestStatus status,
                                             WGPUCompilationInfo const* compilationInfo, void* userdata1,
                                             void* userdata2);
using WGPUCreateComputePipelineAsyncCallback = void (*)(WGPUCreatePipelineAsyncStatus status,
                                                        WGPUComputePipeline pipeline, WGPUStringView message,
                                                        void* userdata1, void* userdata2);
using WGPUCreateRenderPipelineAsyncCallback = void (*)(WGPUCreatePipelineAsyncStatus status,
                                                       WGPURenderPipeline pipeline, WGPUStringView message,
                                                       void* userdata1, void* userdata2);
using WGPUDeviceLostCallback = void (*)(WGPUDevice const* device, WGPUDeviceLostReason reason, WGPUStringView message,
                                        void* userdata1, void* userdata2);
using WGPUPopErrorScopeCallback = void (*)(WGPUPopErrorScopeStatus status, WGPUErrorType type, WGPUStringView message,
                                           void* userdata1, void* userdata2);
using WGPUQueueWorkDoneCallback = void (*)(WGPUQueueWorkDoneStatus status, void* userdata1, void* userdata2);
using WGPURequestAdapterCallback = void (*)(WGPURequestAdapterStatus status, WGPUAdapter adapter,
                                            WGPUStringView message, void* userdata1, void* userdata2);
using WGPURequestDeviceCallback = void (*)(WGPURequestDeviceStatus status, WGPUDevice device, WGPUStringView message,
                                           void* userdata1, void* userdata2);
using WGPUUncapturedErrorCallback = void (*)(WGPUDevice const* device, WGPUErrorType type, WGPUStringView message,
                                             void* userdata1, void* userdata2);
}

// Length-counted text, which need not end in NUL. A length of WGPU_STRLEN means NUL-terminated,
// and {null, WGPU_STRLEN} is the absent string. Strings passed into a callback are valid only
// during that call.
struct WGPUStringView {
  char const* data;
  size_t length;
};

// Extension structs place one of these first and set sType, so the address of the whole struct can
// be linked through next and nextInChain.
struct WGPUChainedStruct {
  WGPUChainedStruct* next;
  WGPUSType sType;
};

// Returned by each asynchronous call and handed to wgpuInstanceWaitAny to wait for that call's
// callback.
struct WGPUFuture {
  uint64_t id;
};

struct WGPUFutureWaitInfo {
  WGPUFuture future;
  // Output field: wgpuInstanceWaitAny sets it for each future whose callback has run.
  WGPUBool completed;
};

// The five callback infos of asynchronous calls share one shape.
struct WGPUBufferMapCallbackInfo {
  // userdata1 and userdata2 come back unchanged as the callback's last two arguments. Whatever
  // they point at must stay alive until the callback runs, including a late cancellation;
  // poll_for_adapter keeps its Answer on the stack until done is set.
  WGPUChainedStruct* nextInChain;
  WGPUCallbackMode mode;
  WGPUBufferMapCallback callback;
  void* userdata1;
  void* userdata2;
};

struct WGPUCompilationInfoCallbackInfo {
  WGPUChainedStruct* nextInChain;
  WGPUCallbackMode mode;
  WGPUCompilationInfoCallback callback;
  void* userdata1;
  void* userdata2;
};

struct WGPUCreateComputePipelineAsyncCallbackInfo {
  WGPUChainedStruct* nextInChain;
  WGPUCallbackMode mode;
  WGPUCreateComputePipelineAsyncCallback callback;
  void* userdata1;
  void* userdata2;
};

struct WGPUCreateRenderPipelineAsyncCallbackInfo {
  WGPUChainedStruct* nextInChain;
  WGPUCallbackMode mode;
  WGPUCreateRenderPipelineAsyncCallback callback;
  void* userdata1;
  void* userdata2;
};

struct WGPUDeviceLostCallbackInfo {
  WGPUChainedStruct* nextInChain;
  WGPUCallbackMode mode;
  WGPUDeviceLostCallback callback;
  void* userdata1;
  void* userdata2;
};

struct WGPUPopErrorScopeCallbackInfo {
  WGPUChainedStruct* nextInChain;
  WGPUCallbackMode mode;
  WGPUPopErrorScopeCallback callback;
  void* userdata1;
  void* userdata2;
};

struct WGPUQueueWorkDoneCallbackInfo {
  WGPUChainedStruct* nextInChain;
  WGPUCallbackMode mode;
  WGPUQueueWorkDoneCallback callback;
  void* userdata1;
  void* userdata2;
};

struct WGPURequestAdapterCallbackInfo {
  WGPUChainedStruct* nextInChain;
  WGPUCallbackMode mode;
  WGPURequestAdapterCallback callback;
  void* userdata1;
  void* userdata2;
};

struct WGPURequestDeviceCallbackInfo {
  WGPUChainedStruct* nextInChain;
  WGPUCallbackMode mode;
  WGPURequestDeviceCallback callback;
  void* userdata1;
  void* userdata2;
};

// No mode: uncaptured errors are always delivered as they happen.
struct WGPUUncapturedErrorCallbackInfo {
  // The callback receives every error that no error scope caught. Each error goes either here or
  // to one scope, never both.
  WGPUChainedStruct* nextInChain;
  WGPUUncapturedErrorCallback callback;
  void* userdata1;
  void* userdata2;
};

// --- instance, adapter, device ---

struct WGPUInstanceCapabilities {
  WGPUChainedStruct* nextInChain;
  // An instance must ask for this to wait with a non-zero timeout; without it only polling waits
  // work. timedWaitAnyMaxCount bounds how many futures one timed wait may take.
  WGPUBool timedWaitAnyEnable;
  size_t timedWaitAnyMaxCount;
};

struct WGPUInstanceDescriptor {
  WGPUChainedStruct* nextInChain;
  // Held by value, not by pointer, so a zeroed descriptor asks for no timed waits, as
  // instance_without_timed_wait does.
  WGPUInstanceCapabilities capabilities;
};

struct WGPURequestAdapterOptions {
  // Left zero, each field asks for the default. compatibleSurface is needed only when the adapter
  // must be able to present to that surface.
  WGPUChainedStruct* nextInChain;
  WGPUFeatureLevel featureLevel;
  WGPUPowerPreference powerPreference;
  WGPUBool forceFallbackAdapter;
  WGPUBackendType backendType;
  WGPUSurface compatibleSurface;
};

struct WGPUAdapterInfo {
  WGPUChainedStruct* nextInChain;
  // The strings are owned by the library and stay valid until wgpuAdapterInfoFreeMembers is called
  // on this struct.
  WGPUStringView vendor;
  WGPUStringView architecture;
  WGPUStringView device;
  WGPUStringView description;
  WGPUBackendType backendType;
  WGPUAdapterType adapterType;
  uint32_t vendorID;
  uint32_t deviceID;
  uint32_t subgroupMinSize;
  uint32_t subgroupMaxSize;
};

// This build's limits end in maxImmediateSize (no per-stage storage limits).
struct WGPULimits {
  // When requesting limits, a field set to the undefined marker asks for the default, and any
  // other value must be supported by the adapter. A null requiredLimits asks for the defaults of
  // all fields.
  WGPUChainedStruct* nextInChain;
  uint32_t maxTextureDimension1D;
  uint32_t maxTextureDimension2D;
  uint32_t maxTextureDimension3D;
  uint32_t maxTextureArrayLayers;
  uint32_t maxBindGroups;
  uint32_t maxBindGroupsPlusVertexBuffers;
  uint32_t maxBindingsPerBindGroup;
  uint32_t maxDynamicUniformBuffersPerPipelineLayout;
  uint32_t maxDynamicStorageBuffersPerPipelineLayout;
  uint32_t maxSampledTexturesPerShaderStage;
  uint32_t maxSamplersPerShaderStage;
  uint32_t maxStorageBuffersPerShaderStage;
  uint32_t maxStorageTexturesPerShaderStage;
  uint32_t maxUniformBuffersPerShaderStage;
  uint64_t maxUniformBufferBindingSize;
  uint64_t maxStorageBufferBindingSize;
  uint32_t minUniformBufferOffsetAlignment;
  uint32_t minStorageBufferOffsetAlignment;
  uint32_t maxVertexBuffers;
  uint64_t maxBufferSize;
  uint32_t maxVertexAttributes;
  uint32_t maxVertexBufferArrayStride;
  uint32_t maxInterStageShaderVariables;
  uint32_t maxColorAttachments;
  uint32_t maxColorAttachmentBytesPerSample;
  uint32_t maxComputeWorkgroupStorageSize;
  uint32_t maxComputeInvocationsPerWorkgroup;
  uint32_t maxComputeWorkgroupSizeX;
  uint32_t maxComputeWorkgroupSizeY;
  uint32_t maxComputeWorkgroupSizeZ;
  uint32_t maxComputeWorkgroupsPerDimension;
  uint32_t maxImmediateSize;
};

struct WGPUSupportedFeatures {
  // The array is owned by the library and is released by wgpuSupportedFeaturesFreeMembers.
  size_t featureCount;
  WGPUFeatureName const* features;
};

struct WGPUQueueDescriptor {
  WGPUChainedStruct* nextInChain;
  WGPUStringView label;
};

struct WGPUDeviceDescriptor {
  WGPUChainedStruct* nextInChain;
  // The two callback infos sit inside by value. The device-lost one needs a mode, while the
  // uncaptured-error one has none.
  WGPUStringView label;
  size_t requiredFeatureCount;
  WGPUFeatureName const* requiredFeatures;
  WGPULimits const* requiredLimits;
  WGPUQueueDescriptor defaultQueue;
  WGPUDeviceLostCallbackInfo deviceLostCallbackInfo;
  WGPUUncapturedErrorCallbackInfo uncapturedErrorCallbackInfo;
};

// --- surfaces ---

struct WGPUSurfaceDescriptor {
  WGPUChainedStruct* nextInChain;
  WGPUStringView label;
};

// Chained into WGPUSurfaceDescriptor.
struct WGPUSurfaceSourceXlibWindow {
  // chain.sType must be SurfaceSourceXlibWindow. window is the X11 window id, widened to 64 bits.
  WGPUChainedStruct chain;
  void* display;
  uint64_t window;
};

// Chained into WGPUSurfaceDescriptor.
struct WGPUSurfaceSourceWaylandSurface {
  // chain.sType must be SurfaceSourceWaylandSurface; both pointers are the client's wl_display and
  // wl_surface.
  WGPUChainedStruct chain;
  void* display;
  void* surface;
};

struct WGPUSurfaceCapabilities {
  // The arrays are owned by the library and are released by wgpuSurfaceCapabilitiesFreeMembers.
  // Chosen values must come from these lists.
  WGPUChainedStruct* nextInChain;
  WGPUTextureUsage usages;
  size_t formatCount;
  WGPUTextureFormat const* formats;
  size_t presentModeCount;
  WGPUPresentMode const* presentModes;
  size_t alphaModeCount;
  WGPUCompositeAlphaMode const* alphaModes;
};

// This build has no colour-space or frame-latency fields here.
struct WGPUSurfaceConfiguration {
  // Width and height must be non-zero, and format must be one of the surface's supported formats.
  // Configuring again replaces the earlier configuration.
  WGPUChainedStruct* nextInChain;
  WGPUDevice device;
  WGPUTextureFormat format;
  WGPUTextureUsage usage;
  uint32_t width;
  uint32_t height;
  size_t viewFormatCount;
  WGPUTextureFormat const* viewFormats;
  WGPUCompositeAlphaMode alphaMode;
  WGPUPresentMode presentMode;
};

struct WGPUSurfaceTexture {
  WGPUChainedStruct* nextInChain;
  WGPUTexture texture;
  WGPUSurfaceGetCurrentTextureStatus status;
};

// --- buffers, textures, samplers ---

struct WGPUBufferDescriptor {
  // mappedAtCreation requires size to be a multiple of 4, and gives a writable range without a
  // mapAsync round trip.
  WGPUChainedStruct* nextInChain;
  WGPUStringView label;
  WGPUBufferUsage usage;
  uint64_t size;
  WGPUBool mappedAtCreation;
};

// A plain 2D texture has depthOrArrayLayers = 1.
struct WGPUExtent3D {
  uint32_t width;
  uint32_t height;
  uint32_t depthOrArrayLayers;
};

struct WGPUOrigin3D {
  uint32_t x;
  uint32_t y;
  uint32_t z;
};

// A sampleCount of 4 requires mipLevelCount = 1 and a render-attachment usage. viewFormats lists
// the extra formats that views of this texture may use.
struct WGPUTextureDescriptor {
  WGPUChainedStruct* nextInChain;
  WGPUStringView label;
  WGPUTextureUsage usage;
  WGPUTextureDimension dimension;
  WGPUExtent3D size;
  WGPUTextureFormat format;
  uint32_t mipLevelCount;
  uint32_t sampleCount;
  size_t viewFormatCount;
  WGPUTextureFormat const* viewFormats;
};

// With zero fields, the view takes its format, dimension and aspect from the texture. The counts
// need their undefined markers to mean "the rest".
struct WGPUTextureViewDescriptor {
  WGPUChainedStruct* nextInChain;
  WGPUStringView label;
  WGPUTextureFormat format;
  WGPUTextureViewDimension dimension;
  uint32_t baseMipLevel;
  uint32_t mipLevelCount;
  uint32_t baseArrayLayer;
  uint32_t arrayLayerCount;
  WGPUTextureAspect aspect;
  WGPUTextureUsage usage;
};

// compare left Undefined makes an ordinary sampler; any other value makes a comparison sampler.
// maxAnisotropy above 1 requires linear filtering for mag, min and mipmap.
struct WGPUSamplerDescriptor {
  WGPUChainedStruct* nextInChain;
  WGPUStringView label;
  WGPUAddressMode addressModeU;
  WGPUAddressMode addressModeV;
  WGPUAddressMode addressModeW;
  WGPUFilterMode magFilter;
  WGPUFilterMode minFilter;
  WGPUMipmapFilterMode mipmapFilter;
  float lodMinClamp;
  float lodMaxClamp;
  WGPUCompareFunction compare;
  uint16_t maxAnisotropy;
};

// For copies between buffers and textures, bytesPerRow must be a multiple of 256. A row of 32
// RGBA8 texels is 128 bytes, so it is padded to 256 in the buffer.
struct WGPUTexelCopyBufferLayout {
  uint64_t offset;
  uint32_t bytesPerRow;
  uint32_t rowsPerImage;
};

struct WGPUTexelCopyBufferInfo {
  WGPUTexelCopyBufferLayout layout;
  WGPUBuffer buffer;
};

struct WGPUTexelCopyTextureInfo {
  // origin is in texels of the chosen mip level, and aspect selects depth or stencil in combined
  // formats.
  WGPUTexture texture;
  uint32_t mipLevel;
  WGPUOrigin3D origin;
  WGPUTextureAspect aspect;
};

// --- shaders ---

struct WGPUShaderModuleDescriptor {
  // Holds no code itself: the source comes through nextInChain, usually as a WGPUShaderSourceWGSL.
  WGPUChainedStruct* nextInChain;
  WGPUStringView label;
};

// Chained into WGPUShaderModuleDescriptor.
struct WGPUShaderSourceWGSL {
  // chain.sType must be ShaderSourceWGSL for the library to read code as WGSL text.
  WGPUChainedStruct chain;
  WGPUStringView code;
};

// lineNum and linePos locate the message in the source; offset and length give the same place as a
// range.
struct WGPUCompilationMessage {
  WGPUChainedStruct* nextInChain;
  WGPUStringView message;
  WGPUCompilationMessageType type;
  uint64_t lineNum;
  uint64_t linePos;
  uint64_t offset;
  uint64_t length;
};

struct WGPUCompilationInfo {
  WGPUChainedStruct* nextInChain;
  size_t messageCount;
  WGPUCompilationMessage const* messages;
};

// Overrides a WGSL override constant by name. The value is a double whatever the constant's
// declared type.
struct WGPUConstantEntry {
  WGPUChainedStruct* nextInChain;
  WGPUStringView key;
  double value;
};

// --- bind groups and layouts ---

struct WGPUBufferBindingLayout {
  // A minBindingSize of zero defers the size check to draw or dispatch time. hasDynamicOffset
  // makes the offset a SetBindGroup argument.
  WGPUChainedStruct* nextInChain;
  WGPUBufferBindingType type;
  WGPUBool hasDynamicOffset;
  uint64_t minBindingSize;
};

struct WGPUSamplerBindingLayout {
  WGPUChainedStruct* nextInChain;
  WGPUSamplerBindingType type;
};

// multisampled requires a 2D view dimension and a non-filterable sample type.
struct WGPUTextureBindingLayout {
  WGPUChainedStruct* nextInChain;
  WGPUTextureSampleType sampleType;
  WGPUTextureViewDimension viewDimension;
  WGPUBool multisampled;
};

struct WGPUStorageTextureBindingLayout {
  WGPUChainedStruct* nextInChain;
  WGPUStorageTextureAccess access;
  WGPUTextureFormat format;
  WGPUTextureViewDimension viewDimension;
};

// This build has bindingArraySize after visibility (0 = not an array).
struct WGPUBindGroupLayoutEntry {
  // Exactly one of the four binding parts may be filled; the others stay zero, which marks them
  // unused.
  WGPUChainedStruct* nextInChain;
  uint32_t binding;
  WGPUShaderStage visibility;
  uint32_t bindingArraySize;
  WGPUBufferBindingLayout buffer;
  WGPUSamplerBindingLayout sampler;
  WGPUTextureBindingLayout texture;
  WGPUStorageTextureBindingLayout storageTexture;
};

struct WGPUBindGroupLayoutDescriptor {
  WGPUChainedStruct* nextInChain;
  WGPUStringView label;
  size_t entryCount;
  WGPUBindGroupLayoutEntry const* entries;
};

// Fill buffer with offset and size, or sampler, or textureView, to match the layout entry. A size
// of WGPU_WHOLE_SIZE binds the rest of the buffer.
struct WGPUBindGroupEntry {
  WGPUChainedStruct* nextInChain;
  uint32_t binding;
  WGPUBuffer buffer;
  uint64_t offset;
  uint64_t size;
  WGPUSampler sampler;
  WGPUTextureView textureView;
};

struct WGPUBindGroupDescriptor {
  WGPUChainedStruct* nextInChain;
  WGPUStringView label;
  WGPUBindGroupLayout layout;
  size_t entryCount;
  WGPUBindGroupEntry const* entries;
};

struct WGPUPipelineLayoutDescriptor {
  // The index of each layout in bindGroupLayouts is its @group number in the shaders.
  WGPUChainedStruct* nextInChain;
  WGPUStringView label;
  size_t bindGroupLayoutCount;
  WGPUBindGroupLayout const* bindGroupLayouts;
  uint32_t immediateSize;
};

// --- render pipelines ---

struct WGPUVertexAttribute {
  // Field order matters to brace-initialised arrays such as the triangle test's: chain, format,
  // offset, location.
  WGPUChainedStruct* nextInChain;
  WGPUVertexFormat format;
  uint64_t offset;
  uint32_t shaderLocation;
};

struct WGPUVertexBufferLayout {
  // arrayStride must be a multiple of 4. Its index in WGPUVertexState.buffers is the slot that
  // SetVertexBuffer binds.
  WGPUChainedStruct* nextInChain;
  WGPUVertexStepMode stepMode;
  uint64_t arrayStride;
  size_t attributeCount;
  WGPUVertexAttribute const* attributes;
};

struct WGPUVertexState {
  // entryPoint names the shader function; an absent string lets the library pick the module's only
  // function of that stage.
  WGPUChainedStruct* nextInChain;
  WGPUShaderModule module;
  WGPUStringView entryPoint;
  size_t constantCount;
  WGPUConstantEntry const* constants;
  size_t bufferCount;
  WGPUVertexBufferLayout const* buffers;
};

struct WGPUPrimitiveState {
  // unclippedDepth needs the DepthClipControl feature.
  WGPUChainedStruct* nextInChain;
  WGPUPrimitiveTopology topology;
  WGPUIndexFormat stripIndexFormat;
  WGPUFrontFace frontFace;
  WGPUCullMode cullMode;
  WGPUBool unclippedDepth;
};

struct WGPUStencilFaceState {
  WGPUCompareFunction compare;
  WGPUStencilOperation failOp;
  WGPUStencilOperation depthFailOp;
  WGPUStencilOperation passOp;
};

struct WGPUDepthStencilState {
  // A depth format without stencil ignores the stencil fields, but they may not be left Undefined;
  // the triangle pipeline sets them to Always and Keep.
  WGPUChainedStruct* nextInChain;
  WGPUTextureFormat format;
  WGPUOptionalBool depthWriteEnabled;
  WGPUCompareFunction depthCompare;
  WGPUStencilFaceState stencilFront;
  WGPUStencilFaceState stencilBack;
  uint32_t stencilReadMask;
  uint32_t stencilWriteMask;
  int32_t depthBias;
  float depthBiasSlopeScale;
  float depthBiasClamp;
};

struct WGPUMultisampleState {
  // count must match the sample count of every attachment in the pass. mask is one bit per sample.
  WGPUChainedStruct* nextInChain;
  uint32_t count;
  uint32_t mask;
  WGPUBool alphaToCoverageEnabled;
};

struct WGPUBlendComponent {
  WGPUBlendOperation operation;
  WGPUBlendFactor srcFactor;
  WGPUBlendFactor dstFactor;
};

struct WGPUBlendState {
  WGPUBlendComponent color;
  WGPUBlendComponent alpha;
};

struct WGPUColorTargetState {
  // A null blend writes the fragment colour unblended, and writeMask chooses the channels written.
  WGPUChainedStruct* nextInChain;
  WGPUTextureFormat format;
  WGPUBlendState const* blend;
  WGPUColorWriteMask writeMask;
};

struct WGPUFragmentState {
  WGPUChainedStruct* nextInChain;
  WGPUShaderModule module;
  WGPUStringView entryPoint;
  size_t constantCount;
  WGPUConstantEntry const* constants;
  size_t targetCount;
  WGPUColorTargetState const* targets;
};

struct WGPURenderPipelineDescriptor {
  // A null layout asks for one derived from the shaders, whose group layouts can then be fetched
  // with wgpuRenderPipelineGetBindGroupLayout. A null depthStencil or fragment leaves that stage
  // out.
  WGPUChainedStruct* nextInChain;
  WGPUStringView label;
  WGPUPipelineLayout layout;
  WGPUVertexState vertex;
  WGPUPrimitiveState primitive;
  WGPUDepthStencilState const* depthStencil;
  WGPUMultisampleState multisample;
  WGPUFragmentState const* fragment;
};

// --- compute pipelines ---

struct WGPUComputeState {
  WGPUChainedStruct* nextInChain;
  WGPUShaderModule module;
  WGPUStringView entryPoint;
  size_t constantCount;
  WGPUConstantEntry const* constants;
};

struct WGPUComputePipelineDescriptor {
  // A null layout is derived from the shader, as for render pipelines.
  WGPUChainedStruct* nextInChain;
  WGPUStringView label;
  WGPUPipelineLayout layout;
  WGPUComputeState compute;
};

// --- commands and passes ---

struct WGPUCommandEncoderDescriptor {
  WGPUChainedStruct* nextInChain;
  WGPUStringView label;
};

struct WGPUCommandBufferDescriptor {
  WGPUChainedStruct* nextInChain;
  WGPUStringView label;
};

struct WGPUQuerySetDescriptor {
  WGPUChainedStruct* nextInChain;
  WGPUStringView label;
  WGPUQueryType type;
  uint32_t count;
};

struct WGPUPassTimestampWrites {
  // Either index may be WGPU_QUERY_SET_INDEX_UNDEFINED to skip that write. The query set must be
  // of the Timestamp type.
  WGPUChainedStruct* nextInChain;
  WGPUQuerySet querySet;
  uint32_t beginningOfPassWriteIndex;
  uint32_t endOfPassWriteIndex;
};

struct WGPUColor {
  // Components are doubles even for 8-bit targets, and are converted to the attachment's format
  // when it is cleared.
  double r;
  double g;
  double b;
  double a;
};

struct WGPURenderPassColorAttachment {
  // resolveTarget, if set, must be a single-sample view with the same format as the multisampled
  // view.
  WGPUChainedStruct* nextInChain;
  WGPUTextureView view;
  uint32_t depthSlice;
  WGPUTextureView resolveTarget;
  WGPULoadOp loadOp;
  WGPUStoreOp storeOp;
  WGPUColor clearValue;
};

struct WGPURenderPassDepthStencilAttachment {
  // For formats without stencil, the stencil load and store ops stay Undefined. A read-only aspect
  // takes no load or store op.
  WGPUChainedStruct* nextInChain;
  WGPUTextureView view;
  WGPULoadOp depthLoadOp;
  WGPUStoreOp depthStoreOp;
  float depthClearValue;
  WGPUBool depthReadOnly;
  WGPULoadOp stencilLoadOp;
  WGPUStoreOp stencilStoreOp;
  uint32_t stencilClearValue;
  WGPUBool stencilReadOnly;
};

struct WGPURenderPassDescriptor {
  // An attachment with a null view is skipped, so colorAttachmentCount may cover gaps.
  WGPUChainedStruct* nextInChain;
  WGPUStringView label;
  size_t colorAttachmentCount;
  WGPURenderPassColorAttachment const* colorAttachments;
  WGPURenderPassDepthStencilAttachment const* depthStencilAttachment;
  WGPUQuerySet occlusionQuerySet;
  WGPUPassTimestampWrites const* timestampWrites;
};

struct WGPUComputePassDescriptor {
  WGPUChainedStruct* nextInChain;
  WGPUStringView label;
  WGPUPassTimestampWrites const* timestampWrites;
};

// ---------------------------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------------------------

extern "C" {

// Instance
WGPUInstance wgpuCreateInstance(WGPUInstanceDescriptor const* descriptor);
// Fills in what this library supports, so a caller can see whether timed waits exist before asking
// for them.
WGPUStatus wgpuGetInstanceCapabilities(WGPUInstanceCapabilities* capabilities);
WGPUSurface wgpuInstanceCreateSurface(WGPUInstance instance, WGPUSurfaceDescriptor const* descriptor);
// Runs, without blocking, the callbacks of AllowProcessEvents requests that have finished. Calling
// it in a loop is how poll_for_adapter waits without a timed wait.
void wgpuInstanceProcessEvents(WGPUInstance instance);
// Returns at once with a future. The adapter in the callback is a reference the receiver owns;
// poll_for_adapter adopts it.
WGPUFuture wgpuInstanceRequestAdapter(WGPUInstance instance, WGPURequestAdapterOptions const* options,
                                      WGPURequestAdapterCallbackInfo callbackInfo);
// A timeout of 0 only checks; a non-zero one needs timedWaitAnyEnable on the instance, or the wait
// fails.
WGPUWaitStatus wgpuInstanceWaitAny(WGPUInstance instance, size_t futureCount, WGPUFutureWaitInfo* futures,
                                   uint64_t timeoutNS);
// Objects are reference-counted. Each AddRef needs a matching Release, and the object goes when
// its last reference is released.
void wgpuInstanceAddRef(WGPUInstance instance);
void wgpuInstanceRelease(WGPUInstance instance);

// Adapter
void wgpuAdapterInfoFreeMembers(WGPUAdapterInfo value);
void wgpuAdapterGetFeatures(WGPUAdapter adapter, WGPUSupportedFeatures* features);
// Strings returned in info must be freed with wgpuAdapterInfoFreeMembers.
WGPUStatus wgpuAdapterGetInfo(WGPUAdapter adapter, WGPUAdapterInfo* info);
WGPUInstance wgpuAdapterGetInstance(WGPUAdapter adapter);
WGPUStatus wgpuAdapterGetLimits(WGPUAdapter adapter, WGPULimits* limits);
WGPUBool wgpuAdapterHasFeature(WGPUAdapter adapter, WGPUFeatureName feature);
// The same future-and-callback pattern as adapter requests, answered with CallbackCancelled if the
// instance goes first.
WGPUFuture wgpuAdapterRequestDevice(WGPUAdapter adapter, WGPUDeviceDescriptor const* descriptor,
                                    WGPURequestDeviceCallbackInfo callbackInfo);
void wgpuAdapterAddRef(WGPUAdapter adapter);
void wgpuAdapterRelease(WGPUAdapter adapter);
// Takes the struct by value and frees only the array it points to.
void wgpuSupportedFeaturesFreeMembers(WGPUSupportedFeatures value);

// Device
WGPUBindGroup wgpuDeviceCreateBindGroup(WGPUDevice device, WGPUBindGroupDescriptor const* descriptor);
WGPUBindGroupLayout wgpuDeviceCreateBindGroupLayout(WGPUDevice device, WGPUBindGroupLayoutDescriptor const* descriptor);
// An invalid descriptor still returns a handle, but one in an error state, and the validation
// error goes to an error scope or to the uncaptured-error callback. The shader module test relies
// on that.
WGPUBuffer wgpuDeviceCreateBuffer(WGPUDevice device, WGPUBufferDescriptor const* descriptor);
WGPUCommandEncoder wgpuDeviceCreateCommandEncoder(WGPUDevice device, WGPUCommandEncoderDescriptor const* descriptor);
WGPUComputePipeline wgpuDeviceCreateComputePipeline(WGPUDevice device, WGPUComputePipelineDescriptor const* descriptor);
// Failures arrive as a status in the callback instead of as a device error.
WGPUFuture wgpuDeviceCreateComputePipelineAsync(WGPUDevice device, WGPUComputePipelineDescriptor const* descriptor,
                                                WGPUCreateComputePipelineAsyncCallbackInfo callbackInfo);
WGPUPipelineLayout wgpuDeviceCreatePipelineLayout(WGPUDevice device, WGPUPipelineLayoutDescriptor const* descriptor);
WGPUQuerySet wgpuDeviceCreateQuerySet(WGPUDevice device, WGPUQuerySetDescriptor const* descriptor);
// Validation errors are reported to the device, like other synchronous creation calls.
WGPURenderPipeline wgpuDeviceCreateRenderPipeline(WGPUDevice device, WGPURenderPipelineDescriptor const* descriptor);
WGPUFuture wgpuDeviceCreateRenderPipelineAsync(WGPUDevice device, WGPURenderPipelineDescriptor const* descriptor,
                                               WGPUCreateRenderPipelineAsyncCallbackInfo callbackInfo);
WGPUSampler wgpuDeviceCreateSampler(WGPUDevice device, WGPUSamplerDescriptor const* descriptor);
// Compile errors are reported as a device error and are also readable through
// wgpuShaderModuleGetCompilationInfo.
WGPUShaderModule wgpuDeviceCreateShaderModule(WGPUDevice device, WGPUShaderModuleDescriptor const* descriptor);
WGPUTexture wgpuDeviceCreateTexture(WGPUDevice device, WGPUTextureDescriptor const* descriptor);
// Frees the device's GPU resources at once and loses the device with reason Destroyed. The handle
// itself still needs its Release.
void wgpuDeviceDestroy(WGPUDevice device);
WGPUAdapter wgpuDeviceGetAdapter(WGPUDevice device);
WGPUStatus wgpuDeviceGetAdapterInfo(WGPUDevice device, WGPUAdapterInfo* adapterInfo);
void wgpuDeviceGetFeatures(WGPUDevice device, WGPUSupportedFeatures* features);
WGPUStatus wgpuDeviceGetLimits(WGPUDevice device, WGPULimits* limits);
WGPUFuture wgpuDeviceGetLostFuture(WGPUDevice device);
// The device's single default queue.
WGPUQueue wgpuDeviceGetQueue(WGPUDevice device);
WGPUBool wgpuDeviceHasFeature(WGPUDevice device, WGPUFeatureName feature);
// Scopes form a stack per device, and each push needs exactly one pop. The popped scope reports
// the first error it caught, or NoError.
WGPUFuture wgpuDevicePopErrorScope(WGPUDevice device, WGPUPopErrorScopeCallbackInfo callbackInfo);
// Until the matching pop, matching errors go into this scope and not to the uncaptured-error
// callback.
void wgpuDevicePushErrorScope(WGPUDevice device, WGPUErrorFilter filter);
void wgpuDeviceSetLabel(WGPUDevice device, WGPUStringView label);
void wgpuDeviceTick(WGPUDevice device);
void wgpuDeviceAddRef(WGPUDevice device);
void wgpuDeviceRelease(WGPUDevice device);

// Queue
WGPUFuture wgpuQueueOnSubmittedWorkDone(WGPUQueue queue, WGPUQueueWorkDoneCallbackInfo callbackInfo);
void wgpuQueueSetLabel(WGPUQueue queue, WGPUStringView label);
// Takes an array of command buffers. Each buffer can be submitted only once.
void wgpuQueueSubmit(WGPUQueue queue, size_t commandCount, WGPUCommandBuffer const* commands);
// bufferOffset and size must both be multiples of 4.
void wgpuQueueWriteBuffer(WGPUQueue queue, WGPUBuffer buffer, uint64_t bufferOffset, void const* data, size_t size);
// Unlike encoder copies, bytesPerRow here need not be a multiple of 256.
void wgpuQueueWriteTexture(WGPUQueue queue, WGPUTexelCopyTextureInfo const* destination, void const* data,
                           size_t dataSize, WGPUTexelCopyBufferLayout const* dataLayout, WGPUExtent3D const* writeSize);
void wgpuQueueAddRef(WGPUQueue queue);
void wgpuQueueRelease(WGPUQueue queue);

// Surface
void wgpuSurfaceConfigure(WGPUSurface surface, WGPUSurfaceConfiguration const* config);
WGPUStatus wgpuSurfaceGetCapabilities(WGPUSurface surface, WGPUAdapter adapter, WGPUSurfaceCapabilities* capabilities);
// The texture is usable only when the status is one of the Success values, and only until the
// frame is presented.
void wgpuSurfaceGetCurrentTexture(WGPUSurface surface, WGPUSurfaceTexture* surfaceTexture);
void wgpuSurfacePresent(WGPUSurface surface);
void wgpuSurfaceSetLabel(WGPUSurface surface, WGPUStringView label);
void wgpuSurfaceUnconfigure(WGPUSurface surface);
void wgpuSurfaceAddRef(WGPUSurface surface);
void wgpuSurfaceRelease(WGPUSurface surface);
// Frees the format, present-mode and alpha-mode arrays filled in by wgpuSurfaceGetCapabilities.
void wgpuSurfaceCapabilitiesFreeMembers(WGPUSurfaceCapabilities value);

// Buffer
void wgpuBufferDestroy(WGPUBuffer buffer);
// Valid only while the buffer is mapped, and invalid after Unmap. This one is for read-mapped
// buffers.
void const* wgpuBufferGetConstMappedRange(WGPUBuffer buffer, size_t offset, size_t size);
WGPUBufferMapState wgpuBufferGetMapState(WGPUBuffer buffer);
void* wgpuBufferGetMappedRange(WGPUBuffer buffer, size_t offset, size_t size);
uint64_t wgpuBufferGetSize(WGPUBuffer buffer);
WGPUBufferUsage wgpuBufferGetUsage(WGPUBuffer buffer);
// offset must be a multiple of 8 and size a multiple of 4. The range can be read or written only
// after the callback reports Success.
WGPUFuture wgpuBufferMapAsync(WGPUBuffer buffer, WGPUMapMode mode, size_t offset, size_t size,
                              WGPUBufferMapCallbackInfo callbackInfo);
void wgpuBufferSetLabel(WGPUBuffer buffer, WGPUStringView label);
// Invalidates every pointer returned by the mapped-range calls.
void wgpuBufferUnmap(WGPUBuffer buffer);
void wgpuBufferAddRef(WGPUBuffer buffer);
void wgpuBufferRelease(WGPUBuffer buffer);

// Texture and texture view
WGPUTextureView wgpuTextureCreateView(WGPUTexture texture, WGPUTextureViewDescriptor const* descriptor);
// Releases the texture's memory at once. Views made from it become unusable.
void wgpuTextureDestroy(WGPUTexture texture);
uint32_t wgpuTextureGetDepthOrArrayLayers(WGPUTexture texture);
WGPUTextureDimension wgpuTextureGetDimension(WGPUTexture texture);
WGPUTextureFormat wgpuTextureGetFormat(WGPUTexture texture);
uint32_t wgpuTextureGetHeight(WGPUTexture texture);
uint32_t wgpuTextureGetMipLevelCount(WGPUTexture texture);
uint32_t wgpuTextureGetSampleCount(WGPUTexture texture);
WGPUTextureUsage wgpuTextureGetUsage(WGPUTexture texture);
uint32_t wgpuTextureGetWidth(WGPUTexture texture);
void wgpuTextureSetLabel(WGPUTexture texture, WGPUStringView label);
void wgpuTextureAddRef(WGPUTexture texture);
void wgpuTextureRelease(WGPUTexture texture);
void wgpuTextureViewSetLabel(WGPUTextureView textureView, WGPUStringView label);
void wgpuTextureViewAddRef(WGPUTextureView textureView);
void wgpuTextureViewRelease(WGPUTextureView textureView);

// Sampler
void wgpuSamplerSetLabel(WGPUSampler sampler, WGPUStringView label);
void wgpuSamplerAddRef(WGPUSampler sampler);
void wgpuSamplerRelease(WGPUSampler sampler);

// Shader module
WGPUFuture wgpuShaderModuleGetCompilationInfo(WGPUShaderModule shaderModule,
                                              WGPUCompilationInfoCallbackInfo callbackInfo);
void wgpuShaderModuleSetLabel(WGPUShaderModule shaderModule, WGPUStringView label);
void wgpuShaderModuleAddRef(WGPUShaderModule shaderModule);
void wgpuShaderModuleRelease(WGPUShaderModule shaderModule);

// Bind groups and layouts
void wgpuBindGroupSetLabel(WGPUBindGroup bindGroup, WGPUStringView label);
void wgpuBindGroupAddRef(WGPUBindGroup bindGroup);
void wgpuBindGroupRelease(WGPUBindGroup bindGroup);
void wgpuBindGroupLayoutSetLabel(WGPUBindGroupLayout bindGroupLayout, WGPUStringView label);
void wgpuBindGroupLayoutAddRef(WGPUBindGroupLayout bindGroupLayout);
void wgpuBindGroupLayoutRelease(WGPUBindGroupLayout bindGroupLayout);
void wgpuPipelineLayoutSetLabel(WGPUPipelineLayout pipelineLayout, WGPUStringView label);
void wgpuPipelineLayoutAddRef(WGPUPipelineLayout pipelineLayout);
void wgpuPipelineLayoutRelease(WGPUPipelineLayout pipelineLayout);

// Pipelines
WGPUBindGroupLayout wgpuRenderPipelineGetBindGroupLayout(WGPURenderPipeline renderPipeline, uint32_t groupIndex);
void wgpuRenderPipelineSetLabel(WGPURenderPipeline renderPipeline, WGPUStringView label);
void wgpuRenderPipelineAddRef(WGPURenderPipeline renderPipeline);
void wgpuRenderPipelineRelease(WGPURenderPipeline renderPipeline);
// Works with pipelines made with a null layout; the result is a new layout reference that the
// caller releases.
WGPUBindGroupLayout wgpuComputePipelineGetBindGroupLayout(WGPUComputePipeline computePipeline, uint32_t groupIndex);
void wgpuComputePipelineSetLabel(WGPUComputePipeline computePipeline, WGPUStringView label);
void wgpuComputePipelineAddRef(WGPUComputePipeline computePipeline);
void wgpuComputePipelineRelease(WGPUComputePipeline computePipeline);

// Query set
void wgpuQuerySetDestroy(WGPUQuerySet querySet);
uint32_t wgpuQuerySetGetCount(WGPUQuerySet querySet);
WGPUQueryType wgpuQuerySetGetType(WGPUQuerySet querySet);
void wgpuQuerySetAddRef(WGPUQuerySet querySet);
void wgpuQuerySetRelease(WGPUQuerySet querySet);

// Command encoder and command buffer
WGPUComputePassEncoder wgpuCommandEncoderBeginComputePass(WGPUCommandEncoder commandEncoder,
                                                          WGPUComputePassDescriptor const* descriptor);
// The command encoder accepts no other commands until the pass ends.
WGPURenderPassEncoder wgpuCommandEncoderBeginRenderPass(WGPUCommandEncoder commandEncoder,
                                                        WGPURenderPassDescriptor const* descriptor);
// offset and size must be multiples of 4.
void wgpuCommandEncoderClearBuffer(WGPUCommandEncoder commandEncoder, WGPUBuffer buffer, uint64_t offset,
                                   uint64_t size);
void wgpuCommandEncoderCopyBufferToBuffer(WGPUCommandEncoder commandEncoder, WGPUBuffer source, uint64_t sourceOffset,
                                          WGPUBuffer destination, uint64_t destinationOffset, uint64_t size);
void wgpuCommandEncoderCopyBufferToTexture(WGPUCommandEncoder commandEncoder, WGPUTexelCopyBufferInfo const* source,
                                           WGPUTexelCopyTextureInfo const* destination, WGPUExtent3D const* copySize);
// The buffer side needs bytesPerRow to be a multiple of 256, so a 32-texel RGBA8 row (128 bytes)
// is padded to 256.
void wgpuCommandEncoderCopyTextureToBuffer(WGPUCommandEncoder commandEncoder, WGPUTexelCopyTextureInfo const* source,
                                           WGPUTexelCopyBufferInfo const* destination, WGPUExtent3D const* copySize);
void wgpuCommandEncoderCopyTextureToTexture(WGPUCommandEncoder commandEncoder, WGPUTexelCopyTextureInfo const* source,
                                            WGPUTexelCopyTextureInfo const* destination, WGPUExtent3D const* copySize);
// Every pass must have ended by now; the encoder cannot be used after this call.
WGPUCommandBuffer wgpuCommandEncoderFinish(WGPUCommandEncoder commandEncoder,
                                           WGPUCommandBufferDescriptor const* descriptor);
void wgpuCommandEncoderInsertDebugMarker(WGPUCommandEncoder commandEncoder, WGPUStringView markerLabel);
// Each pop must match an earlier push in the same encoder.
void wgpuCommandEncoderPopDebugGroup(WGPUCommandEncoder commandEncoder);
void wgpuCommandEncoderPushDebugGroup(WGPUCommandEncoder commandEncoder, WGPUStringView groupLabel);
// destinationOffset must be a multiple of 256.
void wgpuCommandEncoderResolveQuerySet(WGPUCommandEncoder commandEncoder, WGPUQuerySet querySet, uint32_t firstQuery,
                                       uint32_t queryCount, WGPUBuffer destination, uint64_t destinationOffset);
void wgpuCommandEncoderSetLabel(WGPUCommandEncoder commandEncoder, WGPUStringView label);
void wgpuCommandEncoderAddRef(WGPUCommandEncoder commandEncoder);
void wgpuCommandEncoderRelease(WGPUCommandEncoder commandEncoder);
void wgpuCommandBufferSetLabel(WGPUCommandBuffer commandBuffer, WGPUStringView label);
void wgpuCommandBufferAddRef(WGPUCommandBuffer commandBuffer);
void wgpuCommandBufferRelease(WGPUCommandBuffer commandBuffer);

// Render pass encoder
void wgpuRenderPassEncoderDraw(WGPURenderPassEncoder renderPassEncoder, uint32_t vertexCount, uint32_t instanceCount,
                               uint32_t firstVertex, uint32_t firstInstance);
// baseVertex is signed and is added to each index before the vertex is fetched. The triangle test
// passes 0, so indices 0 to 5 fetch vertices 0 to 5.
void wgpuRenderPassEncoderDrawIndexed(WGPURenderPassEncoder renderPassEncoder, uint32_t indexCount,
                                      uint32_t instanceCount, uint32_t firstIndex, int32_t baseVertex,
                                      uint32_t firstInstance);
void wgpuRenderPassEncoderDrawIndexedIndirect(WGPURenderPassEncoder renderPassEncoder, WGPUBuffer indirectBuffer,
                                              uint64_t indirectOffset);
void wgpuRenderPassEncoderDrawIndirect(WGPURenderPassEncoder renderPassEncoder, WGPUBuffer indirectBuffer,
                                       uint64_t indirectOffset);
// Must be called before the pass encoder is released and before its command encoder is finished.
void wgpuRenderPassEncoderEnd(WGPURenderPassEncoder renderPassEncoder);
void wgpuRenderPassEncoderInsertDebugMarker(WGPURenderPassEncoder renderPassEncoder, WGPUStringView markerLabel);
void wgpuRenderPassEncoderPopDebugGroup(WGPURenderPassEncoder renderPassEncoder);
void wgpuRenderPassEncoderPushDebugGroup(WGPURenderPassEncoder renderPassEncoder, WGPUStringView groupLabel);
// Takes one dynamic offset per binding with hasDynamicOffset, in binding order.
void wgpuRenderPassEncoderSetBindGroup(WGPURenderPassEncoder renderPassEncoder, uint32_t groupIndex,
                                       WGPUBindGroup group, size_t dynamicOffsetCount, uint32_t const* dynamicOffsets);
void wgpuRenderPassEncoderSetBlendConstant(WGPURenderPassEncoder renderPassEncoder, WGPUColor const* color);
// The format must match the index data: the triangle test uses Uint32, so 4 bytes per index.
void wgpuRenderPassEncoderSetIndexBuffer(WGPURenderPassEncoder renderPassEncoder, WGPUBuffer buffer,
                                         WGPUIndexFormat format, uint64_t offset, uint64_t size);
void wgpuRenderPassEncoderSetLabel(WGPURenderPassEncoder renderPassEncoder, WGPUStringView label);
void wgpuRenderPassEncoderSetPipeline(WGPURenderPassEncoder renderPassEncoder, WGPURenderPipeline pipeline);
// The rectangle must lie within the attachments.
void wgpuRenderPassEncoderSetScissorRect(WGPURenderPassEncoder renderPassEncoder, uint32_t x, uint32_t y,
                                         uint32_t width, uint32_t height);
void wgpuRenderPassEncoderSetStencilReference(WGPURenderPassEncoder renderPassEncoder, uint32_t reference);
// slot matches the index of the layout in the pipeline's vertex.buffers.
void wgpuRenderPassEncoderSetVertexBuffer(WGPURenderPassEncoder renderPassEncoder, uint32_t slot, WGPUBuffer buffer,
                                          uint64_t offset, uint64_t size);
// minDepth and maxDepth must lie within 0 to 1.
void wgpuRenderPassEncoderSetViewport(WGPURenderPassEncoder renderPassEncoder, float x, float y, float width,
                                      float height, float minDepth, float maxDepth);
void wgpuRenderPassEncoderAddRef(WGPURenderPassEncoder renderPassEncoder);
void wgpuRenderPassEncoderRelease(WGPURenderPassEncoder renderPassEncoder);

// Compute pass encoder
void wgpuComputePassEncoderDispatchWorkgroups(WGPUComputePassEncoder computePassEncoder, uint32_t workgroupCountX,
                                              uint32_t workgroupCountY, uint32_t workgroupCountZ);
// Must be called before the command encoder accepts other commands.
void wgpuComputePassEncoderEnd(WGPUComputePassEncoder computePassEncoder);
void wgpuComputePassEncoderSetBindGroup(WGPUComputePassEncoder computePassEncoder, uint32_t groupIndex,
                                        WGPUBindGroup group, size_t dynamicOffsetCount, uint32_t const* dynamicOffsets);
void wgpuComputePassEncoderSetPipeline(WGPUComputePassEncoder computePassEncoder, WGPUComputePipeline pipeline);
void wgpuComputePassEncoderAddRef(WGPUComputePassEncoder computePassEncoder);
void wgpuComputePassEncoderRelease(WGPUComputePassEncoder computePassEncoder);

}  // extern "C"
